/*
 * Tests the two path helpers. pathSegments splits a request path on literal slashes and
 * percent-decodes each piece on its own. matchPath compares those pieces against a pattern made of
 * literal segments, {name} values and one trailing {name...} rest. The table of cases pins down
 * which paths are refused and which values and rest each match yields.
 */
#include "http/PathPattern.h"

#include <gtest/gtest.h>

#include <optional>

using namespace cv::localcloud;

namespace {

TEST(PathPattern, SplitsOnSlashesAndDecodesEachSegmentOnItsOwn)
{
    // A leading slash gives an empty first segment, and a trailing slash gives an empty last one.
    EXPECT_EQ(pathSegments("/a/b"), (QStringList{"", "a", "b"}));
    // %2F decodes to a slash inside its segment instead of splitting it, so "a%2Fb" stays a single
    // segment "a/b".
    EXPECT_EQ(pathSegments("/a%2Fb/c%20d/"), (QStringList{"", "a/b", "c d", ""}));
    EXPECT_EQ(pathSegments("/%E6%97%A5"), (QStringList{"", QStringLiteral("日")}));
}

// One row of the table; expected is nullopt where the path must not match.
struct MatchCase {
    const char* pattern;
    const char* path;
    std::optional<PathMatch> expected;
};

TEST(PathPattern, MatchesLiteralsValuesAndTheRest)
{
    // In accounts the rest starts partway into a segment, right after the literal "accounts:", and
    // it takes in any later segments.
    const char* documents = "/v1/projects/{project}/databases/{database}/documents/{path...}";
    const char* accounts = "/host/v1/accounts:{verb...}";
    const MatchCase cases[] = {
        {"/emulator/action", "/emulator/action", PathMatch{}},
        {"/emulator/action", "/emulator/actions", std::nullopt},
        {"/emulator/action", "/emulator/action/", std::nullopt},
        {"/emulator/action", "/emulator", std::nullopt},
        {"/emulator/action", "/emulator%2Faction", std::nullopt},
        {"/emulator/action", "/emulator/acti%6Fn", PathMatch{}},
        {"/p/{id}/codes", "/p/demo/codes", PathMatch{{"demo"}, {}}},
        {"/p/{id}/codes", "/p//codes", PathMatch{{""}, {}}},
        {"/p/{id}/codes", "/p/demo/codes/more", std::nullopt},
        {documents, "/v1/projects/demo/databases/(default)/documents/users/u1",
         PathMatch{{"demo", "(default)"}, {"users", "u1"}}},
        {documents, "/v1/projects/demo/databases/(default)/documents/", PathMatch{{"demo", "(default)"}, {""}}},
        {documents, "/v1/projects/demo/databases/(default)/documents/users%2Fu1", PathMatch{{"demo", "(default)"}, {"users/u1"}}},
        // The rest is at least the segment it stands in.
        {documents, "/v1/projects/demo/databases/(default)/documents", std::nullopt},
        {documents, "/v1/projects/demo/databases/(default)/documents:commit", std::nullopt},
        {documents, "/v1/projects/demo/tables/(default)/documents/users/u1", std::nullopt},
        {accounts, "/host/v1/accounts:signUp", PathMatch{{}, {"signUp"}}},
        {accounts, "/host/v1/accounts:", PathMatch{{}, {""}}},
        {accounts, "/host/v1/accounts:sign/Up", PathMatch{{}, {"sign", "Up"}}},
        {accounts, "/host/v1/account:signUp", std::nullopt},
        {accounts, "/host/v1", std::nullopt},
    };
    for (const MatchCase& c : cases) {
        const std::optional<PathMatch> match = matchPath(c.pattern, pathSegments(c.path));
        // ASSERT rather than EXPECT, so a case that matched when it should not never dereferences
        // an empty expected.
        ASSERT_EQ(match.has_value(), c.expected.has_value()) << c.pattern << " " << c.path;
        if (!match)
            continue;
        EXPECT_EQ(match->values, c.expected->values) << c.path;
        EXPECT_EQ(match->rest, c.expected->rest) << c.path;
    }
}

} // namespace
