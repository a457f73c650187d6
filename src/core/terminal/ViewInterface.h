#pragma once

namespace vestra {

// What the core asks of the window. Every call is a notification; the view
// reads the new state back from the core. Defaults do nothing, so headless
// users (the command line, tests) implement only what they watch.
class ViewInterface {
public:
    virtual ~ViewInterface() = default;
    virtual void StatusChanged() {}          // RefreshStatus ran
    virtual void HellImageChanged() {}       // repaint the receive strip
    virtual void WaterfallImageChanged() {}  // repaint the waterfall
    virtual void TransmitBufferChanged() {}  // text or caret of the entry line
    virtual void FrequencyTextChanged() {}   // the frequency box text was set by the core
    virtual void FocusTransmitField() {}
    virtual void Beep() {}
    virtual void LayoutMacroButtons() {}  // relabel and place the twelve macro buttons
    virtual void RigReadingChanged() {}   // the rig's dial frequency or mode
};

}  // namespace vestra
