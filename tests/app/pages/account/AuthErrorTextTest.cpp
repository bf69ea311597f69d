/*
 * Checks that authErrorText picks its message from the error code alone, in Japanese and in
 * English, and never from the service's own message. A parameterized table pairs each known code
 * with its expected text in both languages. A plain test then shows that any other code, however
 * close, gets the wrong-credentials text.
 */
#include "pages/account/AuthErrorText.h"

#include <gtest/gtest.h>

using briefing::AppLanguage;
using cv::cloud::AuthError;

namespace {

// These are the fallback texts, which are also what wrong-password and invalid-credential map to.
const QString kWrongJa = QStringLiteral("メールアドレスまたはパスワードが違います。");
const QString kWrongEn = QStringLiteral("Email address or password is incorrect.");

struct CodeCase {
    const char* code;
    const char* japanese;
    const char* english;
    friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.code; }
};

class AuthErrorTexts : public ::testing::TestWithParam<CodeCase> {};

TEST_P(AuthErrorTexts, ChoosesTheMessageByCodeInEitherLanguage)
{
    const CodeCase& c = GetParam();
    // The service's own message never shows.
    const AuthError error(QString::fromLatin1(c.code), QStringLiteral("SERVICE MESSAGE"));
    EXPECT_EQ(briefing::authErrorText(AppLanguage::ja, error), QString::fromUtf8(c.japanese));
    EXPECT_EQ(briefing::authErrorText(AppLanguage::en, error), QString::fromUtf8(c.english));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, AuthErrorTexts,
    ::testing::Values(
        CodeCase{"invalid-email", "メールアドレスの形式を確認してください。", "Check the email address format."},
        CodeCase{"email-already-in-use", "このメールアドレスはすでに登録されています。ログインしてください。",
                 "This email address is already registered. Please log in."},
        CodeCase{"weak-password", "パスワードは6文字以上で入力してください。", "Use a password with at least six characters."},
        CodeCase{"wrong-password", "メールアドレスまたはパスワードが違います。", "Email address or password is incorrect."},
        CodeCase{"invalid-credential", "メールアドレスまたはパスワードが違います。", "Email address or password is incorrect."},
        CodeCase{"user-not-found", "このメールアドレスのアカウントは見つかりません。",
                 "No account was found for this email address."},
        CodeCase{"user-disabled", "このアカウントは利用できません。", "This account is unavailable."},
        CodeCase{"network-request-failed", "通信できませんでした。接続を確認してもう一度試してください。",
                 "Could not connect. Check your connection and try again."},
        CodeCase{"too-many-requests", "試行回数が多すぎます。少し時間をおいてから試してください。",
                 "Too many attempts. Please wait and try again."},
        CodeCase{"operation-not-allowed", "メールアドレスでの登録・ログインが有効になっていません。",
                 "Email/password sign-in is not enabled."},
        CodeCase{"email-not-verified", "メール内の認証リンクを開いてから、もう一度確認してください。",
                 "Open the verification link in your email, then try again."}),
    [](const auto& info) {
        // gtest names allow only letters, digits and underscores, so hyphens are dropped:
        // email-already-in-use becomes emailalreadyinuse.
        std::string name = info.param.code;
        std::erase(name, '-');
        return name;
    });

TEST(AuthErrorTextFallback, AnyOtherCodeReadsAsWrongCredentials)
{
    // These are near misses: an empty code, a change of case and a trailing space all fall back,
    // so codes are matched exactly.
    for (const QString& code : {QStringLiteral("internal-error"), QString(), QStringLiteral("Wrong-Password"),
                                QStringLiteral("invalid-email "), QStringLiteral("unavailable")}) {
        // Even a Japanese service message stays out of the Japanese output.
        const AuthError error(code, QStringLiteral("このメッセージは表示されません"));
        EXPECT_EQ(briefing::authErrorText(AppLanguage::ja, error), kWrongJa) << code.toStdString();
        EXPECT_EQ(briefing::authErrorText(AppLanguage::en, error), kWrongEn) << code.toStdString();
    }
}

} // namespace
