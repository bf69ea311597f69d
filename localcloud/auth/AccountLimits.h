// The authentication paths' bounds: how much password hashing runs and waits at once, how
// many failed sign-ins an account and a client address get, and how many refresh tokens
// and verification codes are kept.
#pragma once

#include <QtGlobal>

namespace cv::localcloud::limits {

// Argon2id at the interactive cost holds 64 MiB while it runs: two at once.
inline constexpr int kHashingThreads = 2;
// Sign-ups and sign-ins waiting for (or in) a hash; more are answered
// TOO_MANY_ATTEMPTS_TRY_LATER. A burst of 64 sign-ups still fits.
inline constexpr int kMaxHashingWaiting = 128;

// Failed sign-ins: `burst` at once, then one more per `refill`.
inline constexpr int kAccountFailureBurst = 10;
inline constexpr qint64 kAccountFailureRefillUs = 60'000'000; // one a minute
inline constexpr int kClientFailureBurst = 100;
inline constexpr qint64 kClientFailureRefillUs = 6'000'000; // ten a minute
// Accounts and client addresses with recent failures that are remembered.
inline constexpr int kMaxLimitedKeys = 10'000;

// Refresh tokens per account: a new sign-in past this drops the oldest.
inline constexpr int kMaxRefreshTokensPerAccount = 10;
// Outstanding verification codes, per account and in all.
inline constexpr int kMaxOobCodesPerAccount = 5;
inline constexpr int kMaxOobCodes = 1000;

} // namespace cv::localcloud::limits
