#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vestra {

// What the rig last told about its dial.
struct RigReading {
    bool valid = false;
    double dialHz = 0;
    QString mode;  // Hamlib's name: "USB", "LSB", "CW", ...
};

// Where and how to reach the rig.
struct RigConfig {
    int model = 2;                                    // Hamlib rig model; 2 is a running rigctld
    QString port = QStringLiteral("localhost:4532");  // host:port or serial device
    int serialSpeed = 0;                              // baud; 0 keeps the model's default
};

// A rig reached through Hamlib: keying and dial read-out. Every Hamlib call
// runs on a worker thread of its own, so a rig or rigctld that stops
// answering never holds up the caller; requests are carried out in order.
// Callbacks arrive on the thread that owns this object.
class HamlibRig : public QObject {
public:
    HamlibRig();
    ~HamlibRig() override;  // releases the PTT and lets the rig go
    HamlibRig(const HamlibRig&) = delete;
    HamlibRig& operator=(const HamlibRig&) = delete;

    // Connects; a failure is reported through onFailure. Reading starts.
    void Open(const RigConfig& config);
    // Releases the PTT if it was keyed, then disconnects. Reading stops.
    void Close();
    void SetPtt(bool keyed);

    bool Active() const { return active; }
    const RigReading& Reading() const { return reading; }

    // A failure, once until the next Open; the PTT release has been tried
    // before it is reported.
    std::function<void(const QString& reason)> onFailure;
    // The dial reading changed.
    std::function<void()> onReading;

    // How often the dial is read while connected.
    static constexpr int PollMilliseconds = 250;

private:
    struct Worker;
    void Post(const std::function<void(Worker&)>& request);
    void Update(const RigReading& r);

    std::shared_ptr<Worker> worker;  // with its thread, from the first request on
    RigReading reading;
    bool active = false;
};

}  // namespace vestra
