// The reader's whole road through the real pieces: the engine runs data/app.so, the
// native halves are registered as the runner registers them and talk to the local cloud
// service on a free port. The app is driven only through its widgets, as a reader
// drives it, and what it stored is read back over the service's REST paths.
#include <corvalind/cloud/native/plugins.h>
#include <corvalind/engine/engine.h>
#include <support/Widgets.h>
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>

#include <QAbstractButton>
#include <QCborArray>
#include <QCborMap>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}
inline void PrintTo(const QDateTime& time, std::ostream* os)
{
    *os << time.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(const QCborValue& value, std::ostream* os)
{
    *os << value.toDiagnosticNotation().toStdString();
}

namespace {

using cv::test::caption;
using cv::test::click;
using cv::test::findByName;
using cv::test::findVisibleButton;
using cv::test::showsText;
using cv::test::visibleTexts;
using cv::test::waitUntil;

const QString kEmail = QStringLiteral("morning.reader@example.com");
const QString kAge = QStringLiteral("34");
const QString kPassword = QStringLiteral("kumo-7ame");
// Typed with surrounding blanks, the ideographic space among them.
const QString kOwnNameTyped = QStringLiteral("\u3000将棋の名人戦 ");
const QString kOwnName = QStringLiteral("将棋の名人戦");

// The checks of the verification page come every 3 seconds on the real clock.
constexpr int kVerificationWaitMs = 10000;

// "key:valueType" for each field of a stored document, in stored order; a value that is
// not one typed value shows as "key:?".
QStringList fieldTypes(const QCborMap& fields)
{
    QStringList types;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const QCborMap typed = it.value().toMap();
        types << it.key().toString() + QLatin1Char(':')
                     + (typed.size() == 1 ? typed.keys().first().toString() : QStringLiteral("?"));
    }
    return types;
}

QStringList storedTexts(const QCborValue& arrayValue)
{
    QStringList texts;
    for (const QCborValue& item :
         arrayValue.toMap().value(QStringLiteral("arrayValue")).toMap().value(QStringLiteral("values")).toArray())
        texts << item.toMap().value(QStringLiteral("stringValue")).toString();
    return texts;
}

QString storedText(const QCborMap& fields, const char* key, const char* type = "stringValue")
{
    return fields.value(QLatin1String(key)).toMap().value(QLatin1String(type)).toString();
}

QDateTime storedTime(const QCborMap& fields, const char* key)
{
    return QDateTime::fromString(storedText(fields, key, "timestampValue"), Qt::ISODateWithMs);
}

class ReaderRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloud_.start()) << cloud_.errorString().toStdString();
        rest_ = std::make_unique<cv::test::LocalCloudClient>(cloud_.baseUrl(), cloud_.projectId());
        // The app's own deployment settings: the local demo project on this service only.
        for (const char* hosted : {"CORVALIND_API_KEY", "CORVALIND_APP_ID", "CORVALIND_MESSAGING_SENDER_ID",
                                   "CORVALIND_PROJECT_ID", "CORVALIND_AUTH_DOMAIN", "CORVALIND_STORAGE_BUCKET"})
            qunsetenv(hosted);
        const QByteArray host = cloud_.hostAndPort().toUtf8();
        qputenv("FIREBASE_AUTH_EMULATOR_HOST", host);
        qputenv("FIRESTORE_EMULATOR_HOST", host);
        // A call that hangs fails well inside the test's time instead of after 15 s.
        qputenv("CORVALIND_CLOUD_TIMEOUT_MS", "5000");

        CvEngineProject project{};
        project.app_library_path = library_.constData();
        controller_.reset(cv_view_controller_create(1100, 760, &project));
        CvEngine* engine = cv_view_controller_get_engine(controller_.get());
        CvView* view = cv_view_controller_get_view(controller_.get());
        ASSERT_NE(engine, nullptr) << cv_view_controller_error(controller_.get());
        ASSERT_NE(view, nullptr) << cv_view_controller_error(controller_.get());
        // As the runner does: documents, then auth, then core, before the entry point runs.
        CvCloudDocumentsPluginRegister(cv_engine_get_registrar(engine, CV_CLOUD_DOCUMENTS_PLUGIN));
        CvCloudAuthPluginRegister(cv_engine_get_registrar(engine, CV_CLOUD_AUTH_PLUGIN));
        CvCloudCorePluginRegister(cv_engine_get_registrar(engine, CV_CLOUD_CORE_PLUGIN));
        view_ = static_cast<QWidget*>(cv_view_get_native_window(view));
        view_->show();
    }

    QWidget* page(const char* name) const { return findByName(view_, QString::fromLatin1(name)); }

    // The page of the current screen is the only one shown.
    bool onScreen(const char* pageName, int timeoutMs = 5000) const
    {
        return waitUntil(
            [&] {
                const QWidget* shown = page(pageName);
                return shown && shown->isVisible();
            },
            timeoutMs);
    }

    QAbstractButton* button(const char* pageName, const char* objectName) const
    {
        const QWidget* root = page(pageName);
        return root ? findByName<QAbstractButton>(root, QString::fromLatin1(objectName)) : nullptr;
    }

    QLineEdit* field(const char* pageName, const char* objectName) const
    {
        const QWidget* root = page(pageName);
        return root ? findByName<QLineEdit>(root, QString::fromLatin1(objectName)) : nullptr;
    }

    // The shown value of one row of the confirmation card.
    QString confirmationValue(const char* rowName) const
    {
        const QWidget* row = findByName(page("confirmation-page"), QString::fromLatin1(rowName));
        const auto* value = row ? findByName<QLabel>(row, QStringLiteral("confirmation-row-value")) : nullptr;
        return value ? value->text() : QString();
    }

    // What the interests page's selection row shows: the count, then one chip per entry.
    QStringList selectionRow() const
    {
        const QWidget* row = findByName(page("interests-page"), QStringLiteral("selection-row"));
        return row && row->isVisible() ? visibleTexts(row) : QStringList();
    }

    // The profile document's fields as the service holds them, read with a session of
    // the reader's own (the service lets nobody else read it).
    QCborMap storedFields()
    {
        if (!session_)
            session_ = rest_->signIn(kEmail, kPassword);
        if (!session_)
            return {};
        const cv::test::HttpResult read = rest_->readProfile(session_->uid, session_->idToken);
        return read.status == 200 ? read.json().toMap().value(QStringLiteral("fields")).toMap() : QCborMap();
    }

    // Nothing waits for a save; a reader's next step comes long after it has landed, so
    // the test waits for the service to hold it before going on.
    bool storedSoon(const std::function<bool(const QCborMap&)>& holds)
    {
        return waitUntil([&] { return holds(storedFields()); });
    }

    cv::test::LocalCloudProcess cloud_;
    std::unique_ptr<cv::test::LocalCloudClient> rest_;
    std::optional<cv::test::LocalCloudClient::SignedIn> session_;
    const QByteArray library_{CORVALIND_APP_LIBRARY};
    std::unique_ptr<CvViewController, decltype(&cv_view_controller_destroy)> controller_{nullptr, &cv_view_controller_destroy};
    QWidget* view_ = nullptr;
};

TEST_F(ReaderRoad, FromSignUpThroughLogoutToTheRestoredEnglishFeed)
{
    // The whole write's keys in its order; merges change values in place.
    const QStringList wholeWriteTypes{
        QStringLiteral("email:stringValue"),          QStringLiteral("age:integerValue"),
        QStringLiteral("language:stringValue"),       QStringLiteral("selectedGenres:arrayValue"),
        QStringLiteral("selectedDetails:arrayValue"), QStringLiteral("isPlusPreview:booleanValue"),
        QStringLiteral("createdAt:timestampValue"),   QStringLiteral("updatedAt:timestampValue"),
    };

    // Sign-up, in Japanese.
    ASSERT_TRUE(onScreen("account-page")) << "the app did not start: " << visibleTexts(view_).join(u'|').toStdString();
    QLineEdit* email = field("account-page", "account-email");
    QLineEdit* age = field("account-page", "account-age");
    QLineEdit* password = field("account-page", "account-password");
    ASSERT_TRUE(email && age && password);
    QTest::keyClicks(email, kEmail);
    QTest::keyClicks(age, kAge);
    QTest::keyClicks(password, kPassword);
    QAbstractButton* send = button("account-page", "account-send");
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(caption(send), QStringLiteral("メール認証を送る"));
    ASSERT_TRUE(click(send));

    ASSERT_TRUE(onScreen("verification-page")) << visibleTexts(page("account-page")).join(u'|').toStdString();
    EXPECT_TRUE(showsText(page("verification-page"),
                          kEmail + QStringLiteral(" 宛てに認証メールを送信しました。メール内のリンクを開いてください。")))
        << visibleTexts(page("verification-page")).join(u'|').toStdString();

    // The reader opens the printed link; the page notices at its next check.
    const std::optional<QUrl> link = cloud_.waitForVerificationLink(kEmail);
    ASSERT_TRUE(link) << "no verification link was printed";
    const cv::test::HttpResult opened = rest_->get(*link);
    ASSERT_EQ(opened.status, 200) << opened.body.toStdString() << opened.networkError.toStdString();
    ASSERT_TRUE(onScreen("confirmation-page", kVerificationWaitMs))
        << visibleTexts(page("verification-page")).join(u'|').toStdString();

    EXPECT_TRUE(waitUntil([&] { return confirmationValue("confirmation-email") == kEmail; }, 1000))
        << confirmationValue("confirmation-email").toStdString();
    EXPECT_EQ(confirmationValue("confirmation-age"), kAge);
    EXPECT_EQ(confirmationValue("confirmation-password"), QString(kPassword.size(), QChar(0x2022)));

    // The whole write, before any merge.
    const QCborMap written = storedFields();
    EXPECT_EQ(fieldTypes(written), wholeWriteTypes);
    EXPECT_EQ(storedText(written, "email"), kEmail);
    EXPECT_EQ(storedText(written, "age", "integerValue"), kAge);
    EXPECT_EQ(storedText(written, "language"), QStringLiteral("ja"));
    EXPECT_EQ(written.value(QStringLiteral("selectedGenres")).toMap().value(QStringLiteral("arrayValue")), QCborMap());
    EXPECT_EQ(written.value(QStringLiteral("selectedDetails")).toMap().value(QStringLiteral("arrayValue")), QCborMap());
    const QDateTime createdAt = storedTime(written, "createdAt");
    const QDateTime firstUpdate = storedTime(written, "updatedAt");
    EXPECT_TRUE(createdAt.isValid() && firstUpdate.isValid());

    QAbstractButton* next = button("confirmation-page", "confirmation-continue");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(caption(next), QStringLiteral("アカウントを作成して次へ"));
    ASSERT_TRUE(click(next));

    // A topic, two details of one of its areas, and a name of the reader's own.
    ASSERT_TRUE(onScreen("interests-page"));
    QWidget* interests = page("interests-page");
    ASSERT_TRUE(click(findVisibleButton(interests, QStringLiteral("スポーツ"))));
    ASSERT_TRUE(click(findVisibleButton(interests, QStringLiteral("野球"))));
    ASSERT_TRUE(click(findVisibleButton(interests, QStringLiteral("プロ野球"))));
    ASSERT_TRUE(click(findVisibleButton(interests, QStringLiteral("MLB"))));
    ASSERT_TRUE(click(findVisibleButton(interests, QStringLiteral("その他"))));
    QLineEdit* ownName = field("interests-page", "interests-own-name");
    ASSERT_TRUE(ownName && ownName->isVisible());
    ownName->setText(kOwnNameTyped);
    QAbstractButton* addOwnName = button("interests-page", "interests-add-own-name");
    ASSERT_NE(addOwnName, nullptr);
    EXPECT_EQ(caption(addOwnName), QStringLiteral("この名前を詳細設定にする"));
    ASSERT_TRUE(click(addOwnName));

    const QStringList details{QStringLiteral("プロ野球"), QStringLiteral("MLB"), kOwnName};
    EXPECT_EQ(selectionRow(), QStringList({QStringLiteral("選択中 3/3")}) + details);
    EXPECT_TRUE(storedSoon([&](const QCborMap& fields) {
        return storedTexts(fields.value(QStringLiteral("selectedGenres"))) == QStringList{QStringLiteral("スポーツ")}
               && storedTexts(fields.value(QStringLiteral("selectedDetails"))) == details;
    })) << storedTexts(storedFields().value(QStringLiteral("selectedDetails"))).join(u'|').toStdString();

    QAbstractButton* viewNews = button("interests-page", "interests-view-news");
    ASSERT_NE(viewNews, nullptr);
    EXPECT_EQ(caption(viewNews), QStringLiteral("選んだ話題でニュースを見る"));
    ASSERT_TRUE(click(viewNews));
    ASSERT_TRUE(onScreen("feed-page"));
    EXPECT_TRUE(showsText(page("feed-page"), QStringLiteral("8月30日の10本　・　約5分")));

    // English from the settings page, then out.
    ASSERT_TRUE(click(button("feed-page", "feed-settings")));
    ASSERT_TRUE(onScreen("settings-page"));
    ASSERT_TRUE(click(button("settings-page", "language-en")));
    QAbstractButton* logout = button("settings-page", "settings-logout");
    ASSERT_NE(logout, nullptr);
    EXPECT_EQ(caption(logout), QStringLiteral("Log out"));
    EXPECT_TRUE(storedSoon([](const QCborMap& fields) { return storedText(fields, "language") == QLatin1String("en"); }));
    ASSERT_TRUE(click(logout));
    ASSERT_TRUE(onScreen("account-page"));

    // In again, as a returning reader. The logout left the language as it was; the
    // reader picks Japanese before logging in, so only the stored profile can bring
    // English back.
    QAbstractButton* loginMode = button("account-page", "account-mode-login");
    ASSERT_NE(loginMode, nullptr);
    EXPECT_EQ(caption(loginMode), QStringLiteral("Log in"));
    ASSERT_TRUE(click(loginMode));
    ASSERT_TRUE(click(button("account-page", "language-ja")));
    QAbstractButton* login = button("account-page", "account-login");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(caption(login), QStringLiteral("ログインして次へ"));
    email->clear();
    password->clear();
    QTest::keyClicks(email, kEmail);
    QTest::keyClicks(password, kPassword);
    ASSERT_TRUE(click(login));

    ASSERT_TRUE(onScreen("feed-page")) << visibleTexts(page("account-page")).join(u'|').toStdString();
    EXPECT_TRUE(showsText(page("feed-page"), QStringLiteral("10 STORIES · ABOUT 5 MIN")))
        << visibleTexts(page("feed-page")).join(u'|').toStdString();
    EXPECT_TRUE(showsText(page("feed-page"), QStringLiteral("Your news, your way.\nIn five minutes.")));

    ASSERT_TRUE(click(button("feed-page", "feed-settings")));
    ASSERT_TRUE(onScreen("settings-page"));
    QAbstractButton* changeInterests = button("settings-page", "settings-change-interests");
    ASSERT_NE(changeInterests, nullptr);
    EXPECT_EQ(caption(changeInterests), QStringLiteral("Change interests"));
    ASSERT_TRUE(click(changeInterests));
    ASSERT_TRUE(onScreen("interests-page"));
    EXPECT_EQ(selectionRow(),
              (QStringList{QStringLiteral("Selected 3/3"), QStringLiteral("Pro baseball"), QStringLiteral("MLB"), kOwnName}));

    // The whole write with the merges applied in place, and nothing else.
    const QCborMap stored = storedFields();
    EXPECT_EQ(fieldTypes(stored), wholeWriteTypes);
    EXPECT_EQ(storedText(stored, "email"), kEmail);
    EXPECT_EQ(storedText(stored, "age", "integerValue"), kAge);
    EXPECT_EQ(storedText(stored, "language"), QStringLiteral("en"));
    EXPECT_EQ(storedTexts(stored.value(QStringLiteral("selectedGenres"))), QStringList{QStringLiteral("スポーツ")});
    EXPECT_EQ(storedTexts(stored.value(QStringLiteral("selectedDetails"))), details);
    EXPECT_EQ(stored.value(QStringLiteral("isPlusPreview")).toMap().value(QStringLiteral("booleanValue")), QCborValue(false));
    EXPECT_EQ(storedTime(stored, "createdAt"), createdAt);
    EXPECT_GT(storedTime(stored, "updatedAt"), firstUpdate);
}

} // namespace
