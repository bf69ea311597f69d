#pragma once

#include <corvalind/engine/Export.h>
#include <corvalind/engine/TimerSource.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace cv::engine {

// The answer to a channel message: the handler's bytes, or an error code with an
// optional message.
struct ChannelReply {
    bool ok = false;
    QByteArray data;
    QString errorCode;
    std::optional<QString> errorMessage;
};

// Error code of the reply to a message on a channel that no plugin handles.
inline constexpr const char* kChannelNotRegistered = "channel-not-registered";

// The app's side of the named channels that plugins answer.
class CV_ENGINE_EXPORT AppMessenger {
public:
    virtual ~AppMessenger();
    // The reply always arrives later on the event loop, never inside this call; it is
    // dropped when the engine ends first.
    virtual void send(const QString& channel, const QByteArray& message, std::function<void(ChannelReply)> onReply) = 0;
    // Installs (or, with an empty handler, removes) the app's one handler for the
    // messages that plugins send on a channel. They arrive on the event loop in order
    // with the replies; one that arrives while the channel has no handler is dropped.
    virtual void setMessageHandler(const QString& channel, std::function<void(const QByteArray&)> handler) = 0;
};

// What an app library reaches of the engine that runs it.
class CV_ENGINE_EXPORT AppBinding {
public:
    // The binding of the engine that is running the app's entry point. Called anywhere
    // else it throws std::logic_error.
    static AppBinding& ensureInitialized();

    virtual ~AppBinding();
    // The widget the app's root goes in. A root made with it as its parent is styled
    // once, where it is shown; one made without a parent is moved in by runApp, which
    // styles the whole tree a second time.
    virtual QWidget* contentParent() = 0;
    // Makes root the content of the view; the engine's next frame shows it.
    virtual void runApp(std::unique_ptr<QWidget> root) = 0;
    // The entry point could not finish: the engine reports why on standard error and
    // shows the reason in the view in plain text.
    virtual void entryFailed(const QString& reason) = 0;
    virtual AppMessenger& messenger() = 0;
    virtual TimerSource& timers() = 0;
    // The arguments the host passed for the entry point.
    virtual QStringList entryArguments() const = 0;
};

} // namespace cv::engine
