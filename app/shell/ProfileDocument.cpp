/*
 * Converts a ProfileDocument to and from the stored CBOR map. Each key has one name and one way to
 * store its value; the write lists decide which keys a write carries and in what order. A whole
 * write carries all eight keys, while a merge write leaves out email, age and createdAt. Reading a
 * document takes back only the language, the two selections and the preview flag. parseAge turns
 * the typed age into a number.
 */
#include "shell/ProfileDocument.h"

#include <QCborArray>

#include <array>
#include <charconv>
#include <span>

namespace briefing {

namespace {

// Every key the stored document has; keyName gives its stored name and storedValue its value for a
// profile.
enum class Key { email, age, language, selectedGenres, selectedDetails, isPlusPreview, createdAt, updatedAt };

// In the document's order.
constexpr std::array kWholeKeys{Key::email,           Key::age,           Key::language,  Key::selectedGenres,
                                Key::selectedDetails, Key::isPlusPreview, Key::createdAt, Key::updatedAt};
// Leaves out email, age and createdAt, so a merge keeps their stored values while updatedAt is set
// again on every save.
constexpr std::array kMergedKeys{Key::language, Key::selectedGenres, Key::selectedDetails, Key::isPlusPreview, Key::updatedAt};

QString keyName(Key key)
{
    switch (key) {
    case Key::email:
        return QStringLiteral("email");
    case Key::age:
        return QStringLiteral("age");
    case Key::language:
        return QStringLiteral("language");
    case Key::selectedGenres:
        return QStringLiteral("selectedGenres");
    case Key::selectedDetails:
        return QStringLiteral("selectedDetails");
    case Key::isPlusPreview:
        return QStringLiteral("isPlusPreview");
    case Key::createdAt:
        return QStringLiteral("createdAt");
    case Key::updatedAt:
        return QStringLiteral("updatedAt");
    }
    return {};
}

QCborValue storedValue(const ProfileDocument& profile, Key key)
{
    switch (key) {
    case Key::email:
        // A missing email is stored as null rather than left out, so a whole write always carries
        // all eight keys.
        return profile.email ? QCborValue(*profile.email) : QCborValue(QCborValue::Null);
    case Key::age:
        return QCborValue(profile.age);
    case Key::language:
        return QCborValue(languageName(profile.language));
    case Key::selectedGenres:
        return QCborArray::fromStringList(profile.selectedGenres);
    case Key::selectedDetails:
        return QCborArray::fromStringList(profile.selectedDetails);
    case Key::isPlusPreview:
        return QCborValue(profile.isPlusPreview);
    case Key::createdAt:
    case Key::updatedAt:
        // Both timestamps take the client's serverTimestamp() value; only the whole write includes
        // createdAt.
        return cv::cloud::DocumentClient::serverTimestamp();
    }
    return {};
}

QCborMap write(const ProfileDocument& profile, std::span<const Key> keys)
{
    QCborMap map;
    for (const Key key : keys)
        map.insert(keyName(key), storedValue(profile, key));
    return map;
}

// A stored selection: no key (or null) is an empty list; anything but a list of texts
// is a type error.
QStringList readSelection(const QCborMap& data, Key key)
{
    const QString name = keyName(key);
    const QCborValue value = data.value(name);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ProfileTypeError(QStringLiteral("the stored %1 is not a list").arg(name).toStdString());
    QStringList list;
    for (const QCborValue& item : value.toArray()) {
        if (!item.isString())
            throw ProfileTypeError(QStringLiteral("the stored %1 holds an item that is not a text").arg(name).toStdString());
        list.append(item.toString());
    }
    return list;
}

} // namespace

qint64 parseAge(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    const char* begin = digits.constData();
    const char* end = begin + digits.size();
    // std::from_chars accepts a minus sign but not a plus sign, so one leading '+' is skipped
    // here: "+42" gives 42, "-3" gives -3.
    if (begin != end && *begin == '+')
        ++begin;
    qint64 value = 0;
    const auto [last, error] = std::from_chars(begin, end, value, 10);
    // Empty text or a lone "+", trailing characters such as "4a", and values beyond 64 bits
    // (result_out_of_range) all give 0.
    if (begin == end || error != std::errc() || last != end || text.size() != digits.size())
        return 0;
    return value;
}

cv::cloud::DocumentPath ProfileDocument::path(const QString& uid)
{
    return cv::cloud::DocumentPath{QStringLiteral("users"), uid};
}

ProfileDocument ProfileDocument::read(const std::optional<QCborMap>& data)
{
    // With no document, an empty map is read, so the profile gets ja, empty selections and no
    // preview.
    const QCborMap stored = data.value_or(QCborMap());
    ProfileDocument profile;
    const QCborValue language = stored.value(keyName(Key::language));
    profile.language = language.isString() ? languageFromStored(language.toString()) : AppLanguage::ja;
    profile.selectedGenres = readSelection(stored, Key::selectedGenres);
    profile.selectedDetails = readSelection(stored, Key::selectedDetails);
    const QCborValue preview = stored.value(keyName(Key::isPlusPreview));
    // Only a stored boolean true counts; a stored text or number reads as false.
    profile.isPlusPreview = preview.isBool() && preview.toBool();
    return profile;
}

QCborMap ProfileDocument::wholeWrite() const
{
    return write(*this, kWholeKeys);
}

QCborMap ProfileDocument::mergeWrite() const
{
    return write(*this, kMergedKeys);
}

} // namespace briefing
