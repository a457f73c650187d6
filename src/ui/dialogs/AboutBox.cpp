/*
 * Builds a modal About box with a picture painted at run time beside a column holding the name, a
 * short description and an OK button that accepts. The layout fixes the box to its size hint, and
 * the finished box is then centred on the usable area of its screen.
 */
#include "ui/dialogs/AboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vestra {

namespace {

// A strip of received Hell text: dark pixels on paper, drawn, not loaded.
QPixmap Picture()
{
    static const char* const rows[] = {
        "X  X XXXX X    X   ", "X  X X    X    X   ", "XXXX XXX  X    X   ",
        "X  X X    X    X   ", "X  X XXXX XXXX XXXX",
    };
    // Each character of a row becomes a square of 4 by 4 pixels. The pixmap is 21 by 9 cells, so
    // 84 by 36 pixels. The 19-character rows therefore get one blank cell on each side, and the 5
    // rows get two blank rows above and below.
    constexpr int cell = 4;
    QPixmap pixmap(21 * cell, 9 * cell);
    pixmap.fill(QColor(250, 246, 232));
    QPainter painter(&pixmap);
    // Each row is walked up to its terminating zero, and only 'X' paints a cell.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] == 'X') painter.fillRect((x + 1) * cell, (y + 2) * cell, cell, cell, QColor(30, 30, 60));
    return pixmap;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About VESTRA Feld Hell"));

    auto* picture = new QLabel(this);
    picture->setPixmap(Picture());
    picture->setAlignment(Qt::AlignTop);

    auto* name = new QLabel(QStringLiteral("VESTRA Hellschreiber"), this);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(21);
    font.setBold(true);
    name->setFont(font);
    name->setObjectName(QStringLiteral("ProductName"));

    auto* text = new QLabel(QStringLiteral("Version 1.0, released December 2026\n\n"
                                           "Hellschreiber terminal for Linux sound cards:\n"
                                           "Feld Hell, PSK Hell, FM Hell, Duplo Hell, C/MT Hell and CW.\n"
                                           "Help pages: the \"?\" menu."),
                            this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* column = new QVBoxLayout;
    column->addWidget(name);
    column->addWidget(text);
    column->addStretch();
    column->addWidget(buttons);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture);
    row->addLayout(column);
    row->setSizeConstraint(QLayout::SetFixedSize);

    // adjustSize comes first so that rect() already has the final size. Subtracting its centre
    // from the screen's centre gives the top-left corner: a screen centre of (960, 540) and a
    // rect() centre of (150, 60) give (810, 480). Without a screen, the box keeps its place.
    adjustSize();
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

}  // namespace vestra
