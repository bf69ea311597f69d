// Linked into the test programs that must never reach a credential store: without a
// D-Bus session the halves keep accounts in memory, and the keyring of whoever runs the
// tests stays untouched. (The keychain tests run in a store of their own instead.)
#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

class NoCredentialStore final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Before anything connects to a bus; child processes inherit it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvalind-no-bus");
        qunsetenv("DISPLAY");
    }
};

[[maybe_unused]] ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new NoCredentialStore);

} // namespace
