/*
 * Draws each toolbar picture in code on a 32 by 32 unit canvas, and wraps it in an icon engine
 * that scales the painter to whatever rectangle Qt asks for. ToolbarIcon looks the name up in a
 * fixed table of drawing functions, and an unknown name gives a null icon. DrawnIconEngine holds
 * only the function pointer, so clones are cheap. Each paint or pixmap call redraws the picture at
 * the requested size and fades it for the disabled mode.
 */
#include "ui/window/ToolbarIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace vestra {

namespace {

// Shared by every drawing: Ink for bodies and outlines, Accent for the highlighted strokes.
const QColor Ink(40, 40, 40);
const QColor Accent(192, 57, 43);

// Each drawing works on a 32 x 32 canvas.
void DrawRx(QPainter& p)
{
    p.setPen(QPen(Ink, 2.5));
    p.drawLine(QPointF(10, 29), QPointF(10, 12));  // mast
    p.drawLine(QPointF(4, 6), QPointF(10, 12));
    p.drawLine(QPointF(16, 6), QPointF(10, 12));
    p.setPen(QPen(Accent, 2.2));
    // Qt arc angles are in sixteenths of a degree, so each arc starts at 120° and spans 120°,
    // covering the left side of a circle centred at (24, 16). Radii 6, 11 and 16 give three nested
    // arcs opening toward the mast at x = 10.
    for (int r : {6, 11, 16}) p.drawArc(QRectF(24 - r, 16 - r, 2 * r, 2 * r), 120 * 16, 120 * 16);
}

void DrawSetup(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // Draws eight 6 x 6 teeth, each turned 45° further about the centre. save and restore undo the
    // translate and rotate, so every tooth starts from the same frame. The teeth reach from radius
    // 8 to 14 and overlap the radius-10 body drawn after them.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(16, 16);
        p.rotate(i * 45);
        p.drawRect(QRectF(-3, -14, 6, 6));
        p.restore();
    }
    p.drawEllipse(QPointF(16, 16), 10, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 4, 4);
}

void DrawSpeaker(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(9, 12), QPointF(16, 5), QPointF(16, 27), QPointF(9, 20),
                             QPointF(3, 20)}));
}

void DrawIn(QPainter& p)
{
    // A microphone.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(11, 3, 10, 17), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink, 2.2));
    // Start 180° with span 180° sweeps counterclockwise through 6 o'clock, giving the lower
    // half-circle under the capsule.
    p.drawArc(QRectF(7, 8, 18, 16), 180 * 16, 180 * 16);
    p.drawLine(QPointF(16, 24), QPointF(16, 29));
    p.drawLine(QPointF(10, 29), QPointF(22, 29));
}

void DrawOut(QPainter& p)
{
    DrawSpeaker(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Accent, 2.2));
    // Both arcs run from -50° to +50° about x = 17, just in front of the cone's edge at 16, so the
    // two waves open to the right.
    for (int r : {5, 10}) p.drawArc(QRectF(17 - r, 16 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
}

void DrawZoom(QPainter& p)
{
    p.setPen(QPen(Ink, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(13, 13), 9, 9);
    // The handle uses a thick round-capped pen; the plus sign inside the lens is drawn in Accent.
    p.setPen(QPen(Ink, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(Accent, 2));
    p.drawLine(QPointF(9, 13), QPointF(17, 13));
    p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

void DrawDx(QPainter& p)
{
    // A globe.
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.drawEllipse(QRectF(10, 4, 12, 24));
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
    p.drawLine(QPointF(16, 4), QPointF(16, 28));
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(QPointF(6, 10), QPointF(26, 10));
    p.drawLine(QPointF(6, 22), QPointF(26, 22));
}

void DrawSnap(QPainter& p)
{
    // A camera.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
    p.drawRect(QRectF(11, 5, 10, 5));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 18), 6, 6);
    p.setBrush(Accent);
    p.drawEllipse(QPointF(16, 18), 3, 3);
}

void DrawLog(QPainter& p)
{
    // A log book with ruled lines.
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3, 21, 26));
    p.setBrush(Ink);
    p.drawRect(QRectF(6, 3, 4, 26));
    p.setPen(QPen(Ink, 1.5));
    for (int y : {10, 15, 20, 25}) p.drawLine(QPointF(13, y), QPointF(24, y));
}

void DrawAgc(QPainter& p)
{
    // A level meter whose bars are held at one height.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    const int heights[] = {8, 16, 22, 22, 22};
    // Bar i sits at x = 3 + 6i with its base at y = 28. The last three are 22 high, so their tops
    // at y = 6 meet the dashed line drawn next.
    for (int i = 0; i < 5; ++i) p.drawRect(QRectF(3 + i * 6, 28 - heights[i], 4, heights[i]));
    p.setPen(QPen(Accent, 2, Qt::DashLine));
    p.drawLine(QPointF(2, 6), QPointF(30, 6));
}

using Drawing = void (*)(QPainter&);

// Searches the nine entries for an exact, case-sensitive name match; nullptr means there is no
// such drawing.
Drawing DrawingFor(const QString& name)
{
    const struct {
        const char* name;
        Drawing draw;
    } drawings[] = {{"RX", DrawRx},     {"Setup", DrawSetup}, {"In", DrawIn},   {"Out", DrawOut}, {"Zoom", DrawZoom},
                    {"DX", DrawDx},     {"Snap", DrawSnap},   {"Log", DrawLog}, {"AGC", DrawAgc}};
    for (const auto& d : drawings)
        if (name == QLatin1String(d.name)) return d.draw;
    return nullptr;
}

// Draws the picture afresh at every size and screen scale.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(Drawing draw) : draw(draw) {}
    // Maps the 32-unit canvas onto rect. A 16 x 16 rect gives a scale of 0.5, while a 48 x 24 rect
    // gives 1.5 across and 0.75 down, so a non-square rect stretches the picture. save and restore
    // leave the caller's painter as it was, and the ignored State argument makes on and off look
    // alike.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 32.0, rect.height() / 32.0);
        // Disabled icons are drawn at 35% opacity; every other mode looks like Normal.
        if (mode == QIcon::Disabled) painter->setOpacity(0.35);
        draw(*painter);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // The pixmap is filled with transparency first, since a new QPixmap's contents are
        // undefined and only the drawn shapes should show.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // Only the function pointer is copied, because the engine holds no other state.
    QIconEngine* clone() const override { return new DrawnIconEngine(draw); }

private:
    Drawing draw;
};

}  // namespace

QIcon ToolbarIcon(const QString& name)
{
    const Drawing draw = DrawingFor(name);
    // QIcon takes ownership of the engine. An unknown name yields a null QIcon that callers can
    // test with isNull().
    return draw ? QIcon(new DrawnIconEngine(draw)) : QIcon();
}

}  // namespace vestra
