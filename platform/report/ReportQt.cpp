// Drawing the laid-out pages with QPainter: on a printer (the preview's and the direct print), a
// PDF writer and an image.
#include "platform/report/Report.h"

#include "platform/core/Errors.h"
#include "platform/report/detail/Printer.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/winreg/WholeFile.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QColor ToColor(const Color& c) { return QColor(c.r, c.g, c.b); }

QFont ToFont(const Font& f)
{
    // Arial is drawn with its metric-compatible face, so the columns measure as designed.
    QFont font(f.name == "Arial" ? QStringLiteral("Liberation Sans") : Q(f.name));
    font.setPixelSize(std::max(1, int(f.size * 20 + 0.5))); // twips: the painter draws in twips
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

int Flags(int alignment)
{
    const int h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignTop | Qt::TextSingleLine;
}

// One page, the painter set up so that one unit is one twip from the page's top-left corner.
void PaintPage(QPainter& p, const Report& r, const Page& page)
{
    p.save();
    p.translate(LeftMargin(r), TopMargin);
    // What goes beyond the report's width is cut at the page's right edge.
    p.setClipRect(QRectF(-LeftMargin(r), -TopMargin, PageWidth, PageHeight));
    for (const Placed& item : page) {
        const Control& c = *item.control;
        const QRectF box(item.left, item.top, c.width, c.height);
        if (c.kind == Kind::Shape) {
            p.setPen(QPen(ToColor(c.borderColor), 15));
            p.setBrush(ToColor(c.fillColor));
            p.drawRect(box);
            continue;
        }
        p.setPen(ToColor(c.foreColor));
        p.setFont(ToFont(c.font));
        p.drawText(box, Flags(c.alignment), Q(item.text));
    }
    p.restore();
}

void PaintAll(QPainter& p, const Report& r, const std::function<void()>& newPage, double scale)
{
    const auto pages = Layout(r);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) newPage();
        p.save();
        p.scale(scale, scale);
        PaintPage(p, r, pages[i]);
        p.restore();
    }
}

QPageLayout A4() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)); }

void PaintOnPrinter(QPrinter& printer, const Report& r)
{
    printer.setFullPage(true);
    printer.setPageLayout(A4());
    QPainter p;
    if (!p.begin(&printer)) {
        detail::CheckOpened(printer);
        core::Raise(482, "Erro de impressora.");
    }
    PaintAll(p, r, [&] { printer.newPage(); }, printer.resolution() / 1440.0);
}

// The pages as a PDF document, drawn at that many dots to the inch.
std::string PdfOf(const Report& r, int resolution)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(A4());
        writer.setResolution(resolution);
        writer.setTitle(Q(r.caption));
        QPainter p(&writer);
        PaintAll(p, r, [&] { writer.newPage(); }, resolution / 1440.0);
    }
    return buffer.data().toStdString();
}

// The next numbered file of the print folder, at the resolution a printer prints.
std::string PrintIntoFolder(const Report& r, const std::string& folder)
{
    const std::string file = NextPrintFile(folder);
    WritePrintFile(file, PdfOf(r, 1200));
    return file;
}

class Preview : public QDialog
{
public:
    explicit Preview(std::shared_ptr<const Report> report) : QDialog(nullptr), report_(std::move(report))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(Q(report_->caption));
        setWindowFlags(Qt::Window);
        printer_.setPageLayout(A4());
        printer_.setFullPage(true);
        view_ = new QPrintPreviewWidget(&printer_, this);
        connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
            QPainter p(printer);
            PaintAll(p, *report_, [printer] { printer->newPage(); }, printer->resolution() / 1440.0);
        });
        auto* bar = new QToolBar(this);
        bar->addAction(tr("Primeira"), view_, [this] { view_->setCurrentPage(1); });
        bar->addAction(tr("Anterior"), view_, [this] { view_->setCurrentPage(view_->currentPage() - 1); });
        bar->addAction(tr("Seguinte"), view_, [this] { view_->setCurrentPage(view_->currentPage() + 1); });
        bar->addAction(tr("Última"), view_, [this] { view_->setCurrentPage(view_->pageCount()); });
        bar->addSeparator();
        bar->addAction(tr("Ajustar"), view_, [this] { view_->fitToWidth(); });
        bar->addAction(tr("Ampliar"), view_, [this] { view_->zoomIn(); });
        bar->addAction(tr("Reduzir"), view_, [this] { view_->zoomOut(); });
        bar->addSeparator();
        bar->addAction(tr("Imprimir"), this, [this] { Print(); });
        bar->addAction(tr("Guardar PDF"), this, [this] { SaveAs(); });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addWidget(view_);
        resize(900, 700);
        all().push_back(this);
    }
    ~Preview() override { std::erase(all(), this); }

    static std::vector<Preview*>& all()
    {
        static std::vector<Preview*> previews;
        return previews;
    }

    // Into the print folder when one is set, else on the printer the user picks.
    void Print()
    {
        try {
            PrintAndTell([this]() -> std::string {
                if (const std::string folder = PrintToFolder(); !folder.empty())
                    return PrintIntoFolder(*report_, folder);
                QPrinter printer(QPrinter::HighResolution);
                QPrintDialog dialog(&printer, this);
                if (dialog.exec() == QDialog::Accepted) PaintOnPrinter(printer, *report_);
                return {};
            });
        } catch (const core::RuntimeError&) {
            // The printer's own dialog has told the user; the preview stays.
        }
    }

private:
    void SaveAs()
    {
        const QString path = QFileDialog::getSaveFileName(this, tr("Guardar PDF"), QString(), "PDF (*.pdf)");
        if (path.isEmpty()) return;
        // A file the disk did not take whole is told; a saved one is where the user just chose.
        const std::string file = path.toStdString();
        PrintAndTell([&] { SavePdf(*report_, file); return file; }, false);
    }

    std::shared_ptr<const Report> report_;
    QPrinter printer_{QPrinter::HighResolution};
    QPrintPreviewWidget* view_ = nullptr;
};

Preview* At(int index)
{
    auto& all = Preview::all();
    if (index < 0 || index >= int(all.size())) core::Raise(core::errInvalidProcedureCall);
    return all[std::size_t(index)];
}

} // namespace

void SavePdf(const Report& report, const std::string& path)
{
    ui::detail::EnsureApplication();
    WritePrintFile(path, PdfOf(report, 1440));
}

void SavePagePng(const Report& report, int page, const std::string& path)
{
    ui::detail::EnsureApplication();
    const auto pages = Layout(report);
    if (page < 1 || page > int(pages.size())) core::Raise(core::errInvalidProcedureCall);
    const double dpi = 96;
    QImage image(int(PageWidth / 1440 * dpi + 0.5), int(PageHeight / 1440 * dpi + 0.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(dpi / 1440, dpi / 1440);
    PaintPage(p, report, pages[std::size_t(page - 1)]);
    p.end();
    detail::SavePng(image, path);
}

std::string PrintAll(const Report& report)
{
    ui::detail::EnsureApplication();
    if (const std::string folder = PrintToFolder(); !folder.empty()) return PrintIntoFolder(report, folder);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) core::Raise(482, "Erro de impressora.");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(Q(report.caption));
    PaintOnPrinter(printer, report);
    return {};
}

void ShowPreview(std::shared_ptr<const Report> report)
{
    ui::detail::EnsureApplication();
    auto* preview = new Preview(std::move(report));
    preview->show();
}

int OpenPreviews() { return int(Preview::all().size()); }
std::string PreviewTitle(int index) { return At(index)->windowTitle().toStdString(); }
bool PreviewIsModal(int index) { return At(index)->isModal(); }
bool PreviewHasOwner(int index) { return At(index)->parentWidget() != nullptr; }

void GrabPreview(int index, const std::string& path)
{
    Preview* preview = At(index);
    preview->repaint();
    detail::SavePng(preview->grab().toImage(), path);
}

void PrintPreview(int index) { At(index)->Print(); }

namespace detail {

void CheckOpened(const QPrinter& printer)
{
    if (printer.printerState() != QPrinter::Error) return;
    if (printer.outputFormat() == QPrinter::PdfFormat) throw PrintFailed(printer.outputFileName().toStdString());
    core::Raise(482, "Erro de impressora.");
}

void SavePng(const QImage& image, const std::string& path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (!QImageWriter(&buffer, "PNG").write(image) || winreg::WriteWholeFile(path, buffer.data().toStdString()) != 0)
        core::Raise(75, "Erro de acesso ao caminho/ficheiro: " + path);
}

} // namespace detail

void ClosePreviews()
{
    const auto previews = Preview::all();
    for (Preview* preview : previews) delete preview;
}

bool HasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

} // namespace report
