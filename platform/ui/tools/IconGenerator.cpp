// Draws the window layer's own small icons and writes them as PNG files (16 and 32 pixels).
// Run by hand when an icon is added: ui_icon_generator <folder>.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor ink(40, 40, 40);

void Page(QPainter& p, QColor fill = Qt::white)
{
    QPainterPath path;
    path.moveTo(7, 2);
    path.lineTo(20, 2);
    path.lineTo(26, 8);
    path.lineTo(26, 30);
    path.lineTo(7, 30);
    path.closeSubpath();
    p.setPen(QPen(ink, 1.5));
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(20, 2), QPointF(20, 8));
    p.drawLine(QPointF(20, 8), QPointF(26, 8));
}

void Lines(QPainter& p, int from = 12, int to = 26)
{
    p.setPen(QPen(QColor(110, 110, 110), 1.5));
    for (int y = from; y <= to; y += 4) p.drawLine(11, y, 22, y);
}

void Plus(QPainter& p, QPointF c, QColor color = QColor(30, 150, 40))
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRect(QRectF(c.x() - 6, c.y() - 2, 12, 4));
    p.drawRect(QRectF(c.x() - 2, c.y() - 6, 4, 12));
}

void Arrow(QPainter& p, QPointF from, QPointF to, QColor color, double width = 3)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    QLineF line(to, from);
    QLineF a = line;
    a.setLength(7);
    a.setAngle(line.angle() + 35);
    QLineF b = line;
    b.setLength(7);
    b.setAngle(line.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

void CircleArrow(QPainter& p, QColor color)
{
    p.setPen(QPen(color, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPolygonF head;
    head << QPointF(19, 2) << QPointF(27, 8) << QPointF(18, 12);
    p.drawPolygon(head);
}

void Person(QPainter& p, QColor color, QPointF at = QPointF(16, 0))
{
    p.setPen(QPen(ink, 1));
    p.setBrush(color);
    p.drawEllipse(QRectF(at.x() - 5, at.y() + 4, 10, 10));
    QPainterPath body;
    body.moveTo(at.x() - 10, at.y() + 29);
    body.cubicTo(at.x() - 10, at.y() + 15, at.x() + 10, at.y() + 15, at.x() + 10, at.y() + 29);
    body.closeSubpath();
    p.drawPath(body);
}

void Shield(QPainter& p, QColor color)
{
    QPainterPath path;
    path.moveTo(16, 2);
    path.lineTo(27, 6);
    path.cubicTo(27, 18, 22, 26, 16, 30);
    path.cubicTo(10, 26, 5, 18, 5, 6);
    path.closeSubpath();
    p.setPen(QPen(ink, 1.5));
    p.setBrush(color);
    p.drawPath(path);
}

void Text(QPainter& p, const QString& text, QRectF box, QColor color, int size = 15, bool bold = true)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(size);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

std::map<QString, Draw> Icons()
{
    std::map<QString, Draw> icons;
    icons["save"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(40, 90, 170));
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 4, 16, 10));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(9, 19, 14, 9));
        p.setBrush(ink);
        p.drawRect(QRectF(18, 21, 3, 5));
    };
    icons["new"] = [](QPainter& p) {
        Page(p);
        Plus(p, QPointF(23, 23));
    };
    icons["open"] = [](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 20), 1.5));
        p.setBrush(QColor(240, 200, 80));
        QPainterPath path;
        path.moveTo(2, 8);
        path.lineTo(11, 8);
        path.lineTo(14, 11);
        path.lineTo(29, 11);
        path.lineTo(29, 27);
        path.lineTo(2, 27);
        path.closeSubpath();
        p.drawPath(path);
    };
    icons["delete"] = [](QPainter& p) {
        p.setPen(QPen(QColor(200, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(8, 8, 24, 24);
        p.drawLine(24, 8, 8, 24);
    };
    icons["erase"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(8, 10, 16, 19));
        p.drawRect(QRectF(5, 6, 22, 4));
        p.drawRect(QRectF(13, 3, 6, 3));
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        for (int x = 12; x <= 20; x += 4) p.drawLine(x, 13, x, 26);
    };
    icons["renew"] = [](QPainter& p) { CircleArrow(p, QColor(30, 150, 40)); };
    icons["refresh"] = [](QPainter& p) { CircleArrow(p, QColor(30, 100, 200)); };
    icons["cancel"] = [](QPainter& p) {
        p.setPen(QPen(QColor(200, 30, 30), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 5, 22, 22));
        p.drawLine(9, 23, 23, 9);
    };
    icons["payments"] = [](QPainter& p) {
        p.setPen(QPen(QColor(140, 100, 10), 1.5));
        p.setBrush(QColor(240, 200, 60));
        for (int i = 0; i < 4; ++i) p.drawEllipse(QRectF(6, 20 - i * 5, 20, 8));
        Text(p, "€", QRectF(6, 3, 20, 12), QColor(140, 100, 10), 11);
    };
    icons["convert"] = [](QPainter& p) {
        Arrow(p, QPointF(5, 11), QPointF(26, 11), QColor(30, 100, 200));
        Arrow(p, QPointF(27, 22), QPointF(6, 22), QColor(30, 150, 40));
    };
    icons["return"] = [](QPainter& p) {
        p.setPen(QPen(QColor(220, 120, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(8, 8, 18, 16), -90 * 16, 180 * 16);
        p.drawLine(QPointF(17, 24), QPointF(10, 24));
        Arrow(p, QPointF(17, 8), QPointF(5, 8), QColor(220, 120, 20), 3.5);
    };
    icons["print"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 10));
        Lines(p, 22, 26);
    };
    icons["letters"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(250, 245, 225));
        p.drawRect(QRectF(3, 8, 26, 17));
        p.drawLine(3, 8, 16, 18);
        p.drawLine(29, 8, 16, 18);
    };
    icons["mail"] = icons["letters"];
    icons["client"] = [](QPainter& p) { Person(p, QColor(80, 140, 210)); };
    icons["user"] = [](QPainter& p) { Person(p, QColor(120, 180, 90)); };
    icons["risk"] = [](QPainter& p) { Shield(p, QColor(60, 120, 200)); };
    icons["risk-new"] = [](QPainter& p) {
        Shield(p, QColor(60, 120, 200));
        Plus(p, QPointF(23, 23));
    };
    icons["risk-delete"] = [](QPainter& p) {
        Shield(p, QColor(60, 120, 200));
        p.setPen(QPen(QColor(200, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(18, 18, 28, 28);
        p.drawLine(28, 18, 18, 28);
    };
    icons["history"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(16, 16, 16, 8);
        p.drawLine(16, 16, 22, 19);
    };
    icons["find"] = [](QPainter& p) {
        p.setPen(QPen(ink, 3));
        p.setBrush(QColor(200, 230, 250));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(QPen(QColor(120, 80, 40), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(19, 19, 27, 27);
    };
    icons["exit"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(4, 3, 14, 26));
        p.setBrush(ink);
        p.drawEllipse(QRectF(13, 15, 3, 3));
        Arrow(p, QPointF(14, 16), QPointF(29, 16), QColor(200, 30, 30));
    };
    icons["document"] = [](QPainter& p) {
        Page(p);
        Lines(p);
    };
    icons["scan"] = [](QPainter& p) {
        Page(p);
        Lines(p);
        p.setPen(QPen(QColor(220, 30, 30), 2.5));
        p.drawLine(3, 17, 29, 17);
    };
    icons["receipt"] = [](QPainter& p) {
        Page(p, QColor(255, 250, 225));
        Text(p, "€", QRectF(7, 8, 19, 20), QColor(30, 110, 40), 17);
    };
    icons["coverage"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(210, 60, 60));
        QPainterPath canopy;
        canopy.moveTo(3, 15);
        canopy.cubicTo(4, 3, 28, 3, 29, 15);
        canopy.closeSubpath();
        p.drawPath(canopy);
        p.setPen(QPen(ink, 2));
        p.drawLine(16, 15, 16, 26);
        p.drawArc(QRectF(10, 23, 6, 6), 0, -180 * 16);
    };
    icons["group"] = [](QPainter& p) {
        p.setPen(QPen(QColor(30, 70, 140), 1.5));
        p.setBrush(QColor(120, 170, 230));
        p.drawRoundedRect(QRectF(3, 7, 26, 20), 3, 3);
        p.setBrush(QColor(90, 140, 210));
        p.drawRoundedRect(QRectF(3, 4, 12, 6), 2, 2);
    };
    icons["check"] = [](QPainter& p) {
        p.setPen(QPen(QColor(30, 150, 40), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPolygonF tick;
        tick << QPointF(6, 17) << QPointF(13, 24) << QPointF(26, 8);
        p.drawPolyline(tick);
    };
    icons["warning"] = [](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 0), 1.5));
        p.setBrush(QColor(250, 205, 40));
        QPolygonF t;
        t << QPointF(16, 3) << QPointF(30, 28) << QPointF(2, 28);
        p.drawPolygon(t);
        Text(p, "!", QRectF(2, 9, 28, 19), ink, 16);
    };
    icons["info"] = [](QPainter& p) {
        p.setPen(QPen(QColor(20, 70, 150), 1.5));
        p.setBrush(QColor(50, 120, 210));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        Text(p, "i", QRectF(3, 3, 26, 26), Qt::white, 18);
    };
    icons["question"] = [](QPainter& p) {
        p.setPen(QPen(QColor(20, 70, 150), 1.5));
        p.setBrush(QColor(50, 120, 210));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        Text(p, "?", QRectF(3, 3, 26, 26), Qt::white, 18);
    };
    icons["calendar"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 24));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(3, 5, 26, 7));
        p.setPen(QPen(QColor(120, 120, 120), 1));
        for (int x = 9; x < 29; x += 6) p.drawLine(x, 12, x, 29);
        for (int y = 18; y < 29; y += 6) p.drawLine(3, y, 29, y);
    };
    icons["chart"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.drawLine(3, 29, 29, 29);
        p.drawLine(3, 29, 3, 3);
        const int h[] = {8, 14, 11, 20};
        const QColor c[] = {QColor(60, 120, 200), QColor(40, 160, 80), QColor(230, 150, 30), QColor(200, 60, 60)};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(c[i]);
            p.drawRect(QRectF(6 + i * 6, 29 - h[i], 5, h[i]));
        }
    };
    icons["bank"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(200, 200, 210));
        QPolygonF roof;
        roof << QPointF(16, 2) << QPointF(30, 10) << QPointF(2, 10);
        p.drawPolygon(roof);
        for (int x = 5; x <= 23; x += 6) p.drawRect(QRectF(x, 12, 4, 13));
        p.drawRect(QRectF(2, 26, 28, 4));
    };
    icons["attach"] = [](QPainter& p) {
        p.setPen(QPen(QColor(90, 90, 110), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath clip;
        clip.moveTo(20, 9);
        clip.lineTo(20, 24);
        clip.cubicTo(20, 31, 10, 31, 10, 24);
        clip.lineTo(10, 6);
        clip.cubicTo(10, 1, 16, 1, 16, 6);
        clip.lineTo(16, 22);
        p.drawPath(clip);
    };
    icons["up"] = [](QPainter& p) { Arrow(p, QPointF(16, 28), QPointF(16, 4), QColor(30, 100, 200), 4); };
    icons["down"] = [](QPainter& p) { Arrow(p, QPointF(16, 4), QPointF(16, 28), QColor(30, 100, 200), 4); };
    icons["car"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(200, 50, 50));
        QPainterPath body;
        body.moveTo(2, 22);
        body.lineTo(2, 16);
        body.lineTo(8, 15);
        body.lineTo(12, 9);
        body.lineTo(22, 9);
        body.lineTo(26, 15);
        body.lineTo(30, 16);
        body.lineTo(30, 22);
        body.closeSubpath();
        p.drawPath(body);
        p.setBrush(ink);
        p.drawEllipse(QRectF(6, 19, 7, 7));
        p.drawEllipse(QRectF(20, 19, 7, 7));
    };
    icons["house"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(200, 90, 60));
        QPolygonF roof;
        roof << QPointF(16, 3) << QPointF(30, 15) << QPointF(2, 15);
        p.drawPolygon(roof);
        p.setBrush(QColor(240, 225, 190));
        p.drawRect(QRectF(6, 15, 20, 14));
        p.setBrush(QColor(120, 80, 40));
        p.drawRect(QRectF(13, 20, 6, 9));
    };
    icons["boat"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(240, 240, 240));
        QPolygonF sail;
        sail << QPointF(16, 3) << QPointF(16, 19) << QPointF(6, 19);
        p.drawPolygon(sail);
        p.drawLine(QPointF(16, 3), QPointF(16, 21));
        p.setBrush(QColor(30, 90, 170));
        QPainterPath hull;
        hull.moveTo(3, 21);
        hull.lineTo(29, 21);
        hull.lineTo(24, 28);
        hull.lineTo(8, 28);
        hull.closeSubpath();
        p.drawPath(hull);
    };
    icons["motorcycle"] = [](QPainter& p) {
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 18, 10, 10));
        p.drawEllipse(QRectF(20, 18, 10, 10));
        p.setPen(QPen(QColor(200, 50, 50), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 23), QPointF(14, 15));
        p.drawLine(QPointF(14, 15), QPointF(22, 15));
        p.drawLine(QPointF(22, 15), QPointF(25, 23));
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 15), QPointF(20, 8));
        p.drawLine(QPointF(18, 8), QPointF(24, 8));
    };
    icons["box"] = [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(205, 160, 100));
        p.drawRect(QRectF(4, 10, 24, 18));
        p.setBrush(QColor(225, 185, 125));
        QPolygonF lid;
        lid << QPointF(4, 10) << QPointF(9, 4) << QPointF(23, 4) << QPointF(28, 10);
        p.drawPolygon(lid);
        p.drawLine(QPointF(16, 10), QPointF(16, 28));
    };
    icons["payroll"] = [](QPainter& p) {
        Page(p, QColor(235, 245, 235));
        p.setPen(QPen(QColor(40, 130, 60), 1.5));
        for (int y = 12; y <= 26; y += 4) {
            p.drawLine(11, y, 16, y);
            p.drawLine(18, y, 22, y);
        }
    };
    // A dialog's header band, stretched behind its light title.
    icons["band"] = [](QPainter& p) {
        QLinearGradient shade(0, 0, 32, 0);
        shade.setColorAt(0, QColor(30, 60, 120));
        shade.setColorAt(1, QColor(90, 130, 190));
        p.fillRect(QRectF(0, 0, 32, 32), shade);
    };
    return icons;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    for (const auto& [name, draw] : Icons()) {
        for (int size : {16, 32}) {
            QImage image(size, size, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.scale(size / 32.0, size / 32.0);
            draw(p);
            p.end();
            const QString file = folder + "/" + name + (size == 32 ? "-32" : "") + ".png";
            if (!image.save(file, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
