// Which URLs the halves use for which deployment settings.
#include "NativeError.h"
#include "rest/RestTransport.h"
#include "rest/ServiceEndpoints.h"

#include <gtest/gtest.h>

using cv::cloud::native::NativeError;
using cv::cloud::native::RestTransport;
using cv::cloud::native::ServiceEndpoints;

namespace {

// Passes only the emulator variables that are given (nullptr leaves a variable unset), and resolve
// reads this map instead of the process environment, so the runner's own settings cannot change
// the results.
QProcessEnvironment settings(const char* authHost, const char* documentsHost)
{
    QProcessEnvironment environment;
    if (authHost)
        environment.insert(QStringLiteral("FIREBASE_AUTH_EMULATOR_HOST"), QLatin1String(authHost));
    if (documentsHost)
        environment.insert(QStringLiteral("FIRESTORE_EMULATOR_HOST"), QLatin1String(documentsHost));
    return environment;
}

// One deployment per row: the project and the two host settings, then the four URLs expected for
// accounts, token, document and commit.
struct EndpointCase {
    const char* name;
    const char* projectId;
    const char* authHost;
    const char* documentsHost;
    const char* signUp;
    const char* token;
    const char* document;
    const char* commit;
    // Makes gtest print the case name instead of the raw bytes of the struct.
    friend void PrintTo(const EndpointCase& c, std::ostream* os) { *os << c.name; }
};

class Endpoints : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(Endpoints, FollowTheSettings)
{
    const EndpointCase& c = GetParam();
    const ServiceEndpoints endpoints =
        ServiceEndpoints::resolve(QLatin1String(c.projectId), QStringLiteral("key-1"), settings(c.authHost, c.documentsHost));
    EXPECT_EQ(endpoints.accounts(QStringLiteral("signUp")).toString(), QLatin1String(c.signUp));
    EXPECT_EQ(endpoints.token().toString(), QLatin1String(c.token));
    EXPECT_EQ(endpoints.document(QStringLiteral("users"), QStringLiteral("uid-1")).toString(), QLatin1String(c.document));
    EXPECT_EQ(endpoints.commit().toString(), QLatin1String(c.commit));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Endpoints,
    ::testing::Values(
        EndpointCase{"hostedProject", "corvalind-prod", nullptr, nullptr,
                     "https://identitytoolkit.googleapis.com/v1/accounts:signUp?key=key-1",
                     "https://securetoken.googleapis.com/v1/token?key=key-1",
                     "https://firestore.googleapis.com/v1/projects/corvalind-prod/databases/(default)/documents/users/uid-1",
                     "https://firestore.googleapis.com/v1/projects/corvalind-prod/databases/(default)/documents:commit"},
        EndpointCase{"demoProjectUsesTheLocalService", "demo-corvalind", nullptr, nullptr,
                     "http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/accounts:signUp?key=key-1",
                     "http://127.0.0.1:9099/securetoken.googleapis.com/v1/token?key=key-1",
                     "http://127.0.0.1:9099/v1/projects/demo-corvalind/databases/(default)/documents/users/uid-1",
                     "http://127.0.0.1:9099/v1/projects/demo-corvalind/databases/(default)/documents:commit"},
        // "localhost" is taken as 127.0.0.1, never looked up.
        EndpointCase{"emulatorHosts", "corvalind-prod", "LocalHost:9199", "[::1]:8080",
                     "http://127.0.0.1:9199/identitytoolkit.googleapis.com/v1/accounts:signUp?key=key-1",
                     "http://127.0.0.1:9199/securetoken.googleapis.com/v1/token?key=key-1",
                     "http://[::1]:8080/v1/projects/corvalind-prod/databases/(default)/documents/users/uid-1",
                     "http://[::1]:8080/v1/projects/corvalind-prod/databases/(default)/documents:commit"},
        EndpointCase{"onlyTheAuthEmulator", "corvalind-prod", "127.0.0.1:9099", nullptr,
                     "http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/accounts:signUp?key=key-1",
                     "http://127.0.0.1:9099/securetoken.googleapis.com/v1/token?key=key-1",
                     "https://firestore.googleapis.com/v1/projects/corvalind-prod/databases/(default)/documents/users/uid-1",
                     "https://firestore.googleapis.com/v1/projects/corvalind-prod/databases/(default)/documents:commit"},
        EndpointCase{"demoProjectWithOneHostSet", "demo-corvalind", nullptr, "127.0.0.2:8080",
                     "http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/accounts:signUp?key=key-1",
                     "http://127.0.0.1:9099/securetoken.googleapis.com/v1/token?key=key-1",
                     "http://127.0.0.2:8080/v1/projects/demo-corvalind/databases/(default)/documents/users/uid-1",
                     "http://127.0.0.2:8080/v1/projects/demo-corvalind/databases/(default)/documents:commit"}),
    [](const auto& info) { return std::string(info.param.name); });

// Trace: the key "a+b&c=d" becomes "a%2Bb%26c%3Dd" and stays one query value, while the id "a
// b?c#d" becomes "a%20b%3Fc%23d" and stays one path segment.
TEST(Endpoints, KeyAndDocumentIdAreEncodedAsSingleParts)
{
    const ServiceEndpoints endpoints =
        ServiceEndpoints::resolve(QStringLiteral("p"), QStringLiteral("a+b&c=d"), settings("127.0.0.1:1", "127.0.0.1:2"));
    EXPECT_EQ(endpoints.accounts(QStringLiteral("lookup")).toEncoded(),
              "http://127.0.0.1:1/identitytoolkit.googleapis.com/v1/accounts:lookup?key=a%2Bb%26c%3Dd");
    EXPECT_EQ(endpoints.document(QStringLiteral("users"), QStringLiteral("a b?c#d")).toEncoded(),
              "http://127.0.0.1:2/v1/projects/p/databases/(default)/documents/users/a%20b%3Fc%23d");
}

class RefusedHost : public ::testing::TestWithParam<const char*> {};

// Every refused host must fail resolve with a NativeError coded "invalid-argument" whose message
// names FIREBASE_AUTH_EMULATOR_HOST; a return from resolve fails the test.
TEST_P(RefusedHost, FailsTheInitialisationNamingTheSetting)
{
    try {
        ServiceEndpoints::resolve(QStringLiteral("demo-corvalind"), QStringLiteral("k"), settings(GetParam(), nullptr));
        FAIL() << "accepted " << GetParam();
    } catch (const NativeError& error) {
        EXPECT_EQ(error.code(), QLatin1String("invalid-argument"));
        EXPECT_TRUE(error.message()->contains(QLatin1String("FIREBASE_AUTH_EMULATOR_HOST"))) << error.message()->toStdString();
    }
}

// Plain HTTP to another machine would carry passwords and tokens in the clear.
INSTANTIATE_TEST_SUITE_P(Settings, RefusedHost,
                         ::testing::Values("10.0.0.5:9099", "emulator.example.com:9099", "localhost.example.com:9099",
                                           "localhost.localdomain:9099", "ip6-localhost:9099", "0.0.0.0:9099", "127.0.0.1",
                                           "http://127.0.0.1:9099", "127.0.0.1:9099/path", "user@127.0.0.1:9099"));

// One URL and whether RestTransport::isAllowedUrl should accept it; PrintTo shows the URL in the
// names of failing cases.
struct UrlCase {
    const char* url;
    bool allowed;
    friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.url; }
};

class TransportUrls : public ::testing::TestWithParam<UrlCase> {};

// Plain HTTP is accepted only for IPv4 127/8, [::1] and the IPv4-mapped loopback; HTTPS is
// accepted for a public host, and other schemes are refused.
TEST_P(TransportUrls, PlainHttpOnlyToLoopback)
{
    EXPECT_EQ(RestTransport::isAllowedUrl(QUrl(QLatin1String(GetParam().url))), GetParam().allowed) << GetParam().url;
}

// Hosts written as names are refused over HTTP in any letter case, including "localhost", as are
// private-network addresses, ftp and file.
INSTANTIATE_TEST_SUITE_P(Urls, TransportUrls,
                         ::testing::Values(UrlCase{"https://firestore.googleapis.com/v1/", true},
                                           UrlCase{"http://127.0.0.1:9099/", true}, UrlCase{"http://127.3.4.5:1/", true},
                                           UrlCase{"http://[::1]:1/", true}, UrlCase{"http://[::ffff:127.0.0.1]:1/", true},
                                           // A name is never trusted to resolve to this machine.
                                           UrlCase{"http://localhost:1/", false}, UrlCase{"http://LOCALHOST:1/", false},
                                           UrlCase{"http://firestore.googleapis.com/v1/", false},
                                           UrlCase{"http://192.168.1.2:9099/", false},
                                           UrlCase{"http://localhost.example.com/", false}, UrlCase{"ftp://127.0.0.1/", false},
                                           UrlCase{"file:///etc/passwd", false}));

} // namespace
