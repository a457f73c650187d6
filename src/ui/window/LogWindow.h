#pragma once

#include "core/aids/Adif.h"

#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace vestra {

class TCampoMemo;
class Terminal;
struct CurrentQso;

// The log window: the particulars of the QSO in progress. The call sign,
// name, QTH and reports are copied into the core's current-QSO texts as they
// are typed; "Log to file" appends the entry to the ADIF log and hands it to
// logging programs; "New entry" clears it for the next QSO.
class TFormLog : public QWidget {
    Q_OBJECT
public:
    explicit TFormLog(Terminal& terminal, QWidget* parent = nullptr);

    TCampoMemo* EditQRZ() const { return editQRZ; }
    TCampoMemo* EditName() const { return editName; }
    TCampoMemo* EditQTH() const { return editQTH; }
    TCampoMemo* EditFrequency() const { return editFrequency; }
    TCampoMemo* EditRSTSent() const { return editRSTSent; }
    TCampoMemo* EditRSTReceived() const { return editRSTReceived; }
    TCampoMemo* EditComments() const { return editComments; }
    QPushButton* ButtonLog() const { return buttonLog; }
    QPushButton* ButtonNewEntry() const { return button2; }

    LogEntry Entry() const;
    void ButtonLogClick();  // "Log to file"
    void Button2Click();    // "New entry"

signals:
    // The operator asked to close the window; the main window hides its panel.
    void CloseRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HasUnloggedQso() const;
    bool LetEscapeClose();
    TCampoMemo* AddField(const QString& label, QBoxLayout* row, int stretch);
    void ConnectCurrentQso(TCampoMemo* field, QString CurrentQso::*text);
    // A call typed into an empty call field starts a QSO: with the rig's dial
    // at hand the frequency field gets the frequency of the signal tuned.
    void EditQRZChange(const QString& text);

    Terminal& terminal;
    TCampoMemo* editQRZ;
    TCampoMemo* editName;
    TCampoMemo* editQTH;
    TCampoMemo* editFrequency;
    TCampoMemo* editRSTSent;
    TCampoMemo* editRSTReceived;
    TCampoMemo* editComments;
    QPushButton* buttonLog;
    QPushButton* button2;
    bool inQso = false;
};

}  // namespace vestra
