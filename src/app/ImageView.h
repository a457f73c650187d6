#pragma once

#include <QWidget>

#include <functional>

class QImage;

namespace vestra {

// Shows an image the core draws into, at its natural size from the top left.
class ImageView : public QWidget {
    Q_OBJECT
public:
    using ImageSource = std::function<const QImage&()>;
    explicit ImageView(ImageSource source, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageSource source;
};

}  // namespace vestra
