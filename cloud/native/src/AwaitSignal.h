#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace cv::cloud::native {

// co_await awaitSignal(sender, &Sender::finished): waits until the sender emits the signal
// (true) or is destroyed (false). The waiting coroutine always resumes on a later turn
// of the event loop, never inside the emission or inside a destructor, so it can look
// at its own QPointers and find the objects that went away already gone.
template<typename Sender, typename Signal>
class SignalAwaiter {
public:
    SignalAwaiter(Sender* sender, Signal signal) : sender_(sender), signal_(signal) {}

    bool await_ready() const noexcept { return sender_.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto state = std::make_shared<State>();
        state->waiting = waiting;
        state->result = &emitted_;
        const auto finish = [state](bool emitted) {
            if (state->done)
                return;
            state->done = true;
            QObject::disconnect(state->onSignal);
            QObject::disconnect(state->onDestroyed);
            *state->result = emitted;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiting = state->waiting] { waiting.resume(); }, Qt::QueuedConnection);
        };
        state->onSignal = QObject::connect(sender_.data(), signal_, [finish] { finish(true); });
        state->onDestroyed = QObject::connect(sender_.data(), &QObject::destroyed, [finish] { finish(false); });
    }

    bool await_resume() const noexcept { return emitted_; }

private:
    struct State {
        std::coroutine_handle<> waiting;
        bool* result = nullptr;
        bool done = false;
        QMetaObject::Connection onSignal;
        QMetaObject::Connection onDestroyed;
    };

    QPointer<Sender> sender_;
    Signal signal_;
    bool emitted_ = false;
};

template<typename Sender, typename Signal>
SignalAwaiter<Sender, Signal> awaitSignal(Sender* sender, Signal signal)
{
    return SignalAwaiter<Sender, Signal>(sender, signal);
}

} // namespace cv::cloud::native
