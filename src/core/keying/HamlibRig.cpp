#include "core/keying/HamlibRig.h"

#include <hamlib/rig.h>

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

QString Reason(int code, const QString& port)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(rigerror2(code)).trimmed(), port);
}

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

    void Fail(int code)
    {
        // Release first: the link may still carry the request, the rig may
        // still be keyed.
        if (rig && keyed) rig_set_ptt(rig, RIG_VFO_CURR, RIG_PTT_OFF);
        Disconnect();
        Tell([](HamlibRig* o) { o->Update({}); });
        if (reported) return;
        reported = true;
        const QString reason =
            code ? Reason(code, config.port) : QStringLiteral("unknown rig model %1").arg(config.model);
        Tell([reason](HamlibRig* o) {
            if (o->onFailure) o->onFailure(reason);
        });
    }

    bool Connect()
    {
        Disconnect();
        pollsSinceRetry = 0;
        rig = rig_init(config.model);
        if (!rig) {
            Fail(0);
            return false;
        }
        const QByteArray port = config.port.toLocal8Bit();
        rig_set_conf(rig, rig_token_lookup(rig, "rig_pathname"), port.constData());
        rig_set_conf(rig, rig_token_lookup(rig, "timeout"), "1000");
        rig_set_conf(rig, rig_token_lookup(rig, "retry"), "0");
        if (config.serialSpeed > 0) {
            const token_t speed = rig_token_lookup(rig, "serial_speed");
            if (speed != RIG_CONF_END) rig_set_conf(rig, speed, QByteArray::number(config.serialSpeed).constData());
        }
        if (const int code = rig_open(rig); code != RIG_OK) {
            rig_cleanup(rig);
            rig = nullptr;
            Fail(code);
            return false;
        }
        reported = false;
        return true;
    }

    void Disconnect()
    {
        if (!rig) return;
        rig_close(rig);
        rig_cleanup(rig);
        rig = nullptr;
    }

    void SetPtt(bool on)
    {
        keyed = on;
        if (!rig && on && wanted) Connect();
        if (!rig) return;
        if (const int code = rig_set_ptt(rig, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF); code != RIG_OK) Fail(code);
    }

    void Release()
    {
        if (rig && keyed) rig_set_ptt(rig, RIG_VFO_CURR, RIG_PTT_OFF);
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
        int code = rig_get_freq(rig, RIG_VFO_CURR, &freq);
        if (code == RIG_OK) code = rig_get_mode(rig, RIG_VFO_CURR, &mode, &width);
        if (code != RIG_OK) {
            Fail(code);
            return;
        }
        const RigReading reading{true, static_cast<double>(freq), QString::fromLatin1(rig_strrmode(mode))};
        Tell([reading](HamlibRig* o) { o->Update(reading); });
    }
};

HamlibRig::HamlibRig() : worker(std::make_shared<Worker>())
{
    rig_set_debug(RIG_DEBUG_NONE);
    worker->owner = this;
    std::thread([w = worker] { w->Run(); }).detach();
}

HamlibRig::~HamlibRig()
{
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
