#include "core/keying/HamlibRig.h"

#include "core/keying/HamlibLibrary.h"

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vestra {

namespace {

// A connection that failed is tried again this often while reading.
constexpr int RetryPolls = 12;
// How long closing waits for the rig to take the PTT release.
constexpr auto CloseWait = std::chrono::seconds(3);

}  // namespace

// The worker thread's side. Requests queue under the mutex; the thread runs
// them in order and reads the dial when idle. Results go back through
// `owner`, which the owner clears before it goes away.
struct HamlibRig::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finishedSignal;
    std::deque<std::function<void(Worker&)>> requests;
    bool stopping = false;
    bool finished = false;
    HamlibRig* owner = nullptr;

    // Worker thread only
    RigConfig config;
    const HamlibLibrary* hamlib = nullptr;  // loaded by the first connection
    RIG* rig = nullptr;
    bool wanted = false;  // Open without Close
    bool keyed = false;   // the last PTT request was "keyed"
    bool reported = false;
    int pollsSinceRetry = 0;

    void Run()
    {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait_for(lock, std::chrono::milliseconds(PollMilliseconds),
                          [this] { return !requests.empty() || stopping; });
            if (!requests.empty()) {
                auto request = std::move(requests.front());
                requests.pop_front();
                lock.unlock();
                request(*this);
                lock.lock();
                continue;
            }
            if (stopping) break;
            lock.unlock();
            Poll();
            lock.lock();
        }
        Disconnect();
        finished = true;
        finishedSignal.notify_all();
    }

    // Runs `f` with the owner on the owner's thread, unless it is gone.
    void Tell(const std::function<void(HamlibRig*)>& f)
    {
        std::lock_guard lock(mutex);
        if (HamlibRig* o = owner)
            QMetaObject::invokeMethod(
                o, [o, f] { f(o); }, Qt::QueuedConnection);
    }

    // Hamlib's text for an error code, with the port.
    QString Reason(int code) const
    {
        return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(hamlib->errorText(code)).trimmed(), config.port);
    }

    void Fail(const QString& reason)
    {
        // Release first: the link may still carry the request, the rig may
        // still be keyed.
        if (rig && keyed) hamlib->setPtt(rig, RIG_VFO_CURR, RIG_PTT_OFF);
        Disconnect();
        Tell([](HamlibRig* o) { o->Update({}); });
        if (reported) return;
        reported = true;
        Tell([reason](HamlibRig* o) {
            if (o->onFailure) o->onFailure(reason);
        });
    }

    bool Connect()
    {
        Disconnect();
        pollsSinceRetry = 0;
        QString problem;
        if (!hamlib) hamlib = HamlibLibrary::Get(&problem);
        if (!hamlib) {
            Fail(problem);
            return false;
        }
        rig = hamlib->init(config.model);
        if (!rig) {
            Fail(QStringLiteral("unknown rig model %1").arg(config.model));
            return false;
        }
        const QByteArray port = config.port.toLocal8Bit();
        hamlib->setConf(rig, hamlib->tokenLookup(rig, "rig_pathname"), port.constData());
        hamlib->setConf(rig, hamlib->tokenLookup(rig, "timeout"), "1000");
        hamlib->setConf(rig, hamlib->tokenLookup(rig, "retry"), "0");
        if (config.serialSpeed > 0) {
            const token_t speed = hamlib->tokenLookup(rig, "serial_speed");
            if (speed != RIG_CONF_END) hamlib->setConf(rig, speed, QByteArray::number(config.serialSpeed).constData());
        }
        if (const int code = hamlib->open(rig); code != RIG_OK) {
            hamlib->cleanup(rig);
            rig = nullptr;
            Fail(Reason(code));
            return false;
        }
        reported = false;
        return true;
    }

    void Disconnect()
    {
        if (!rig) return;
        hamlib->close(rig);
        hamlib->cleanup(rig);
        rig = nullptr;
    }

    void SetPtt(bool on)
    {
        keyed = on;
        if (!rig && on && wanted) Connect();
        if (!rig) return;
        if (const int code = hamlib->setPtt(rig, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF); code != RIG_OK)
            Fail(Reason(code));
    }

    void Release()
    {
        if (rig && keyed) hamlib->setPtt(rig, RIG_VFO_CURR, RIG_PTT_OFF);
        keyed = false;
        wanted = false;
        Disconnect();
        Tell([](HamlibRig* o) { o->Update({}); });
    }

    void Poll()
    {
        if (!wanted) return;
        if (!rig) {
            if (++pollsSinceRetry >= RetryPolls) Connect();
            return;
        }
        freq_t freq = 0;
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        int code = hamlib->getFreq(rig, RIG_VFO_CURR, &freq);
        if (code == RIG_OK) code = hamlib->getMode(rig, RIG_VFO_CURR, &mode, &width);
        if (code != RIG_OK) {
            Fail(Reason(code));
            return;
        }
        const RigReading reading{true, static_cast<double>(freq), QString::fromLatin1(hamlib->modeName(mode))};
        Tell([reading](HamlibRig* o) { o->Update(reading); });
    }
};

HamlibRig::HamlibRig() = default;

HamlibRig::~HamlibRig()
{
    if (!worker) return;  // never asked for anything
    std::unique_lock lock(worker->mutex);
    worker->owner = nullptr;
    worker->requests.push_back([](Worker& w) { w.Release(); });
    worker->stopping = true;
    worker->wake.notify_all();
    // A rig that does not answer is left to its thread; the process goes on.
    worker->finishedSignal.wait_for(lock, CloseWait, [this] { return worker->finished; });
}

void HamlibRig::Post(const std::function<void(Worker&)>& request)
{
    if (!worker) {
        // The thread starts with the first request: most runs never reach a rig.
        worker = std::make_shared<Worker>();
        worker->owner = this;
        std::thread([w = worker] { w->Run(); }).detach();
    }
    std::lock_guard lock(worker->mutex);
    worker->requests.push_back(request);
    worker->wake.notify_all();
}

void HamlibRig::Open(const RigConfig& config)
{
    active = true;
    Post([config](Worker& w) {
        w.config = config;
        w.wanted = true;
        w.reported = false;
        w.Connect();
    });
}

void HamlibRig::Close()
{
    active = false;
    Post([](Worker& w) { w.Release(); });
    Update({});
}

void HamlibRig::SetPtt(bool keyed)
{
    Post([keyed](Worker& w) { w.SetPtt(keyed); });
}

void HamlibRig::Update(const RigReading& r)
{
    if (!active && r.valid) return;  // a reading that was on its way when the rig was let go
    const bool changed = r.valid != reading.valid || r.dialHz != reading.dialHz || r.mode != reading.mode;
    reading = r;
    if (changed && onReading) onReading();
}

}  // namespace vestra
