#pragma once

#include <QStringView>

namespace briefing {

// One story of the fixed briefing tables. `id` identifies it within its own table
// only; the number on a card comes from its place in the feed.
struct NewsItem {
    QStringView id;
    QStringView category;
    QStringView headline;
    QStringView summary;
    QStringView source;
};

} // namespace briefing
