// The texts of the page a verification link opens, in Japanese and English.
#pragma once

namespace cv::localcloud::pagetexts {

inline constexpr const char* kVerifiedTitle = "メールアドレスを確認しました / Email address verified";
inline constexpr const char* kVerifiedJa = "メールアドレス %1 を確認しました。アプリに戻って続けてください。";
inline constexpr const char* kVerifiedEn = "Your email address %1 has been verified. Return to the app to continue.";

inline constexpr const char* kFailedTitle = "確認できませんでした / Verification failed";
inline constexpr const char* kFailedJa = "このリンクは無効か、すでに使用されています。アプリから確認メールを再送してください。";
inline constexpr const char* kFailedEn =
    "This link is invalid or has already been used. Send the verification email again from the app.";

} // namespace cv::localcloud::pagetexts
