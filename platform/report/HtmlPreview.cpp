// The HTML print preview over QTextDocument: what Qt renders of a page (tables, bgColor, width in
// %, align, font face, size and colour) is what the templates use.
#include "platform/report/HtmlPreview.h"

#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/report/Report.h"
#include "platform/ui/detail/Bridge.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

HtmlPreview current;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QPageLayout A4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// The page as written: Windows-1252 bytes.
std::string ReadPage(const std::string& page)
{
    std::ifstream in(page, std::ios::binary);
    if (!in) core::Raise(53, "Ficheiro não encontrado: " + page);
    return core::Cp1252ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
}

void LoadDocument(QTextDocument& document, const std::string& page)
{
    document.setHtml(Q(ReadPage(page)));
}

void PrintDocument(QTextDocument& document, const std::string& title)
{
    const std::string folder = PrintToFolder();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(A4());
    printer.setDocName(Q(title));
    if (!folder.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Q(NextPrintFile(folder)));
        document.print(&printer);
        return;
    }
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() == QDialog::Accepted) document.print(&printer);
}

} // namespace

void PrintFile(const std::string& path)
{
    ui::detail::EnsureApplication();
    std::ifstream in(path, std::ios::binary);
    if (!in) core::Raise(53, "Ficheiro não encontrado: " + path);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (!core::utf8::IsValid(bytes)) bytes = core::Cp1252ToUtf8(bytes);
    const std::string extension = core::LCase(std::filesystem::path(path).extension().string());
    QTextDocument document;
    if (extension == ".htm" || extension == ".html" || Qt::mightBeRichText(Q(bytes)))
        document.setHtml(Q(bytes));
    else
        document.setPlainText(Q(bytes));
    const std::string folder = PrintToFolder();
    std::unique_ptr<QPrinter> printer;
    if (!folder.empty()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(Q(NextPrintFile(folder)));
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) core::Raise(482, "Erro de impressora.");
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    printer->setPageLayout(A4());
    printer->setDocName(Q(std::filesystem::path(path).filename().string()));
    document.print(printer.get());
}

namespace {

class HtmlPreviewDialog : public QDialog
{
public:
    HtmlPreviewDialog(const std::string& page, ui::Form& owner)
        : QDialog(ui::detail::Bridge::WindowOf(owner)), owner_(owner)
    {
        setWindowTitle(QStringLiteral("Pré-visualizar"));
        setModal(true);
        LoadDocument(document_, page);
        printer_.setPageLayout(A4());
        view_ = new QPrintPreviewWidget(&printer_, this);
        // Laid out once at the page's size: printing it then needs no copy laid out anew.
        document_.setPageSize(printer_.pageLayout().paintRect(QPageLayout::Point).size());
        connect(view_, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter* printer) { document_.print(printer); });
        auto* bar = new QToolBar(this);
        bar->addAction(QStringLiteral("Imprimir"), this, [this] { Print(); });
        bar->addSeparator();
        bar->addAction(QStringLiteral("Ajustar"), view_, [this] { view_->fitToWidth(); });
        bar->addAction(QStringLiteral("Ampliar"), view_, [this] { view_->zoomIn(); });
        bar->addAction(QStringLiteral("Reduzir"), view_, [this] { view_->zoomOut(); });
        bar->addAction(QStringLiteral("Página inteira"), view_, [this] { view_->fitInView(); });
        bar->addSeparator();
        bar->addAction(QStringLiteral("Fechar"), this, [this] { reject(); });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addWidget(view_);
        // Fits a 1024 by 768 screen with the desktop's panels.
        resize(900, 680);
        view_->fitToWidth();
        open_ = this;
    }
    ~HtmlPreviewDialog() override
    {
        if (open_ == this) open_ = nullptr;
    }

    void Print()
    {
        try {
            PrintDocument(document_, "Pré-visualizar");
        } catch (const core::RuntimeError&) {
            // The preview stays; the printer's own dialog has told the user.
        }
    }

    ui::Form& owner_;
    static inline HtmlPreviewDialog* open_ = nullptr;

private:
    QTextDocument document_;
    // The screen's resolution is enough to look at the pages and lays them out much faster; the
    // print button prints at the printer's own.
    QPrinter printer_{QPrinter::ScreenResolution};
    QPrintPreviewWidget* view_ = nullptr;
};

HtmlPreviewDialog& Open()
{
    if (!HtmlPreviewDialog::open_) core::Raise(core::errInvalidProcedureCall);
    return *HtmlPreviewDialog::open_;
}

std::string CellText(const QTextTableCell& cell)
{
    QString text;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextBlock block = it.currentBlock(); block.isValid()) {
            if (!text.isEmpty()) text += '\n';
            text += block.text();
        }
    }
    return text.toStdString();
}

void CollectTables(QTextFrame* frame, std::vector<HtmlTable>& tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            HtmlTable read;
            for (int r = 0; r < table->rows(); ++r) {
                std::vector<std::string> row;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // A cell spanning columns is read once.
                    if (cell.column() != c || cell.row() != r) continue;
                    row.push_back(CellText(cell));
                }
                read.rows.push_back(std::move(row));
            }
            tables.push_back(std::move(read));
        }
        CollectTables(child, tables);
    }
}

} // namespace

void ShowHtmlPreview(const std::string& page, ui::Form& owner)
{
    if (current) {
        current(page, owner);
        return;
    }
    ui::detail::EnsureApplication();
    HtmlPreviewDialog dialog(page, owner);
    dialog.exec();
}

HtmlPreviewService::HtmlPreviewService(HtmlPreview preview) : previous_(std::move(current))
{
    current = std::move(preview);
}
HtmlPreviewService::~HtmlPreviewService() { current = std::move(previous_); }

bool HtmlPreviewOpen() { return HtmlPreviewDialog::open_ != nullptr; }
std::string HtmlPreviewTitle() { return Open().windowTitle().toStdString(); }
ui::Form* HtmlPreviewOwner() { return &Open().owner_; }
bool HtmlPreviewIsModal() { return Open().isModal(); }

void GrabHtmlPreview(const std::string& path)
{
    HtmlPreviewDialog& dialog = Open();
    dialog.repaint();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (!dialog.grab().save(Q(path))) core::Raise(75, "Erro de acesso ao caminho/ficheiro: " + path);
}

void PrintHtmlPreview() { Open().Print(); }
void CloseHtmlPreview() { Open().reject(); }

std::vector<HtmlTable> ReadHtmlTables(const std::string& page)
{
    ui::detail::EnsureApplication();
    QTextDocument document;
    LoadDocument(document, page);
    std::vector<HtmlTable> tables;
    CollectTables(document.rootFrame(), tables);
    return tables;
}

} // namespace report
