#pragma once

#include <QDialog>

class QLineEdit;

namespace vestra {

class Terminal;

// Runs the definition dialog of macro button 1..12 and, unless cancelled,
// stores its text and label and has the buttons laid out again.
void RunDefineButtonDialog(Terminal& terminal, int button, QWidget* parent);

// The macro-button definition window: text to send and label. Enter moves
// from the text to the label and from the label to "OK".
class TFormDefineButton : public QDialog {
    Q_OBJECT
public:
    explicit TFormDefineButton(QWidget* parent = nullptr);

    void SetButton(int button, const QString& text, const QString& label);
    QString Text() const;
    QString Label() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* EditButtonText = nullptr;
    QLineEdit* EditButtonLabel = nullptr;
    QWidget* OkButton = nullptr;
};

}  // namespace vestra
