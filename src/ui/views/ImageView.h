#pragma once

#include <QWidget>

#include <functional>

class QImage;

namespace vestra {

// Shows an image the core draws into, at its natural size from the top left,
// and reports its size and mouse presses so the core can follow.
class ImageView : public QWidget {
    Q_OBJECT
public:
    using ImageSource = std::function<const QImage&()>;
    explicit ImageView(ImageSource source, QWidget* parent = nullptr);

signals:
    void Resized(QSize size);
    void Pressed(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ImageSource source;
};

}  // namespace vestra
