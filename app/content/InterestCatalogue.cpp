/*
 * Answers the interests page's lookups over the constant tables of its header: the topics in
 * order, a topic's three areas, an area's three details, and English labels. Every lookup is a
 * linear search that compares UTF-16 code units exactly, so a key that differs by one character
 * finds nothing. Each call copies the texts it returns into fresh QStrings.
 */
#include "content/InterestCatalogue.h"

#include <algorithm>

namespace briefing {

namespace {

// A named predicate, so that std::ranges::any_of can be handed a plain function inside a constant
// expression.
constexpr bool isEmpty(std::u16string_view text)
{
    return text.empty();
}

// std::array takes fewer initialisers than its size without a word: make a missing
// row a build error instead of an empty key.
constexpr bool allFilled()
{
    if (std::ranges::any_of(interestGenres, isEmpty))
        return false;
    for (const InterestTopicAreas& row : interestAreas) {
        if (row.topic.empty() || std::ranges::any_of(row.areas, isEmpty))
            return false;
    }
    for (const InterestAreaDetails& row : interestDetails) {
        if (row.area.empty() || std::ranges::any_of(row.details, isEmpty))
            return false;
    }
    for (const InterestLabel& row : interestLabels) {
        if (row.key.empty() || row.english.empty())
            return false;
    }
    return true;
}
static_assert(allFilled(), "every row of the interest catalogue holds its texts");

// Adapts a Qt view to the tables' key type without copying; the result borrows the caller's text.
std::u16string_view view(QStringView text)
{
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

QStringList texts(const std::array<std::u16string_view, 3>& row)
{
    QStringList list;
    list.reserve(3);
    for (std::u16string_view text : row)
        list.append(catalogueText(text));
    return list;
}

} // namespace

QStringList interestTopics()
{
    QStringList topics;
    topics.reserve(static_cast<qsizetype>(interestGenres.size()));
    for (std::u16string_view topic : interestGenres)
        topics.append(catalogueText(topic));
    return topics;
}

QStringList areasOfTopic(QStringView topic)
{
    // Takes the first row whose topic matches; an unknown or empty text gives the empty list.
    const auto row = std::ranges::find(interestAreas, view(topic), &InterestTopicAreas::topic);
    return row == interestAreas.end() ? QStringList() : texts(row->areas);
}

QStringList detailsOfArea(QStringView area)
{
    const auto row = std::ranges::find(interestDetails, view(area), &InterestAreaDetails::area);
    return row == interestDetails.end() ? QStringList() : texts(row->details);
}

std::optional<QString> englishLabel(QStringView key)
{
    const auto row = std::ranges::find(interestLabels, view(key), &InterestLabel::key);
    if (row == interestLabels.end())
        return std::nullopt;
    return catalogueText(row->english);
}

QString interestLabel(AppLanguage language, const QString& key)
{
    if (language == AppLanguage::ja)
        return key;
    // In English a key with no label falls back to itself, so a Latin-script detail such as Steam
    // shows unchanged.
    return englishLabel(key).value_or(key);
}

} // namespace briefing
