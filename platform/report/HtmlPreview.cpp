// The HTML print preview over QTextDocument: what Qt renders of a page (tables, bgColor, width in
// %, align, font face, size and colour) is what the templates use.
#include "platform/report/HtmlPreview.h"

#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/report/Report.h"
#include "platform/report/detail/Printer.h"
#include "platform/ui/detail/Bridge.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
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

// A euro amount ("€ 1.234,56", "€ -12,00") is read as one word: a narrow column wraps before it,
// never between the sign and its number. Only the shown copy changes; the page stays as written.
void KeepAmountsWhole(QTextDocument& document)
{
    static const QRegularExpression amount(QStringLiteral("\\x{20AC} (?=-?\\d)"));
    for (QTextCursor at = document.find(amount); !at.isNull(); at = document.find(amount, at))
        at.insertText(QString(QChar(0x20AC)) + QChar(0x00A0));
}

// Printed into the next numbered file of the print folder, at the resolution a printer prints.
std::string PrintIntoFolder(const QTextDocument& document, const std::string& title, const std::string& folder)
{
    const std::string file = NextPrintFile(folder);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(A4());
        writer.setResolution(1200);
        writer.setTitle(Q(title));
        document.print(&writer);
    }
    WritePrintFile(file, buffer.data().toStdString());
    return file;
}

// The file it printed into, "" for a printer's print.
std::string PrintDocument(QTextDocument& document, const std::string& title)
{
    if (const std::string folder = PrintToFolder(); !folder.empty()) return PrintIntoFolder(document, title, folder);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(A4());
    printer.setDocName(Q(title));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() == QDialog::Accepted) {
        document.print(&printer);
        detail::CheckOpened(printer);
    }
    return {};
}

// A laid-out paragraph broken inside a number, a date or an amount (its sign and number
// included): a column too narrow for it.
bool BreaksFigures(QTextDocument& document)
{
    document.size();
    const auto blank = [](QChar c) { return c == ' ' || c == '\t' || c == QChar::LineSeparator; };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        for (int i = 0; layout && i + 1 < layout->lineCount(); ++i) {
            const int end = layout->lineAt(i).textStart() + layout->lineAt(i).textLength();
            if (end <= 0 || end >= text.size() || blank(text[end - 1]) || blank(text[end])) continue;
            if (text[end - 1].isDigit() || text[end].isDigit()) return true;
        }
    }
    return false;
}

// The tables' rows that hold each column's longest text, and their header: a long listing laid out
// a few times over costs what laying out a few rows does.
void KeepWidestRows(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        KeepWidestRows(child);
        auto* table = qobject_cast<QTextTable*>(child);
        if (!table || table->rows() <= 8) continue;
        std::vector<int> longest(table->columns(), -1), rowOf(table->columns(), 0);
        for (int r = 1; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                const int length = cell.lastPosition() - cell.firstPosition();
                if (length > longest[c]) longest[c] = length, rowOf[c] = r;
            }
        std::vector<bool> keep(table->rows(), false);
        keep[0] = true;
        for (int r : rowOf) keep[r] = true;
        // From the end, a run of rows at a time.
        for (int end = table->rows(); end > 1;) {
            int from = end;
            while (from > 1 && !keep[from - 1]) --from;
            if (from < end) table->removeRows(from, end - from);
            end = from - 1;
        }
    }
}

// A page too narrow for the figures of its table's columns is laid out wider and shrunk onto the
// paper when drawn (the paper's proportions kept), as a browser prints a page wider than its paper;
// the captions' words may still wrap.
void FitPage(QTextDocument& document, const QSizeF& paper)
{
    constexpr qreal widest = 2;
    std::unique_ptr<QTextDocument> sample(document.clone());
    KeepWidestRows(sample->rootFrame());
    qreal scale = 1;
    for (; scale * 1.1 <= widest; scale *= 1.1) {
        sample->setPageSize(paper * scale);
        if (!BreaksFigures(*sample)) break;
    }
    document.setPageSize(paper * scale);
}

} // namespace

std::string PrintFile(const std::string& path)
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
    const std::string title = std::filesystem::path(path).filename().string();
    if (const std::string folder = PrintToFolder(); !folder.empty()) return PrintIntoFolder(document, title, folder);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) core::Raise(482, "Erro de impressora.");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageLayout(A4());
    printer.setDocName(Q(title));
    document.print(&printer);
    detail::CheckOpened(printer);
    return {};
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
        KeepAmountsWhole(document_);
        printer_.setPageLayout(A4());
        view_ = new QPrintPreviewWidget(&printer_, this);
        // Laid out once at the page's size: printing it then needs no copy laid out anew.
        FitPage(document_, printer_.pageLayout().paintRect(QPageLayout::Point).size());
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
            PrintAndTell([this] { return PrintDocument(document_, "Pré-visualizar"); });
        } catch (const core::RuntimeError&) {
            // The preview stays; the printer's own dialog has told the user.
        }
    }

    // The page's paragraphs (a table cell's each) as laid out on its pages, a line at a time.
    std::vector<std::vector<std::string>> Lines()
    {
        // Lays the whole document out.
        document_.size();
        std::vector<std::vector<std::string>> blocks;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            if (!layout) continue;
            auto& lines = blocks.emplace_back();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                lines.push_back(block.text().mid(line.textStart(), line.textLength()).toStdString());
            }
        }
        return blocks;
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
    detail::SavePng(dialog.grab().toImage(), path);
}

std::vector<std::vector<std::string>> HtmlPreviewLines() { return Open().Lines(); }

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
