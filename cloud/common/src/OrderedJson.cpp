/*
 * Implements a strict JSON parser and a compact serializer over QCborValue that both keep object
 * member order. Parser scans the input byte by byte with one position and writes each value into a
 * QCborStreamWriter as soon as it is read. run() decodes the finished CBOR once and keeps the
 * first failure's message and offset. Each object tracks its keys in a SeenKeys to reject
 * duplicates. Serialization walks the value recursively through writeValue, with writeString and
 * writeDouble producing escaped strings and type-preserving numbers.
 */
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QDateTime>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cv::cloud::json {

namespace {

// The keys of one object seen so far: a short list while the object is small (most are:
// a typed value has one key), a set once it is not.
class SeenKeys {
public:
    // False when the key was there already.
    bool insert(const QByteArray& key)
    {
        // While the set is empty, the list is authoritative. The ninth distinct key copies all
        // eight list entries into the set, and from then on only the set is consulted.
        if (set_.isEmpty()) {
            for (const QByteArray& seen : few_) {
                if (seen == key)
                    return false;
            }
            if (few_.size() < kFew) {
                few_.append(key);
                return true;
            }
            set_.reserve(4 * kFew);
            for (const QByteArray& seen : few_)
                set_.insert(seen);
        }
        if (set_.contains(key))
            return false;
        set_.insert(key);
        return true;
    }

private:
    // The number of keys kept inline before switching to the set.
    static constexpr qsizetype kFew = 8;
    QVarLengthArray<QByteArray, kFew> few_;
    QSet<QByteArray> set_;
};

// The parser writes CBOR as it goes and lets QCborValue decode it at the end: building
// QCborMap directly would cost a linear key search per member (quadratic for big objects).
class Parser {
public:
    // Holds only a view of the text, so those bytes must stay alive while the parser runs.
    explicit Parser(QByteArrayView text) : text_(text), writer_(&cbor_) {}

    // Whitespace is allowed around the single top-level value but nothing else is; the error text
    // reads like "duplicate key at byte 12".
    std::optional<QCborValue> run(QString* error)
    {
        skipWhitespace();
        bool ok = parseValue(0);
        if (ok) {
            skipWhitespace();
            if (pos_ != text_.size())
                ok = fail("unexpected text after the JSON value");
        }
        if (!ok) {
            if (error)
                *error = QStringLiteral("%1 at byte %2").arg(error_).arg(errorPos_);
            return std::nullopt;
        }
        return QCborValue::fromCbor(cbor_);
    }

private:
    // Records only the first failure, so the message and offset name where parsing stopped; it
    // always returns false so it can end a return statement.
    bool fail(const char* message)
    {
        if (error_.isEmpty()) {
            error_ = QString::fromLatin1(message);
            errorPos_ = pos_;
        }
        return false;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // No bounds check: every caller tests atEnd() first.
    unsigned char peek() const { return static_cast<unsigned char>(text_[pos_]); }

    void skipWhitespace()
    {
        while (!atEnd()) {
            const unsigned char c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++pos_;
        }
    }

    // Depth counts open containers. The container functions receive depth + 1 and compare it with
    // kMaxDepth, so 256 nested arrays pass and a 257th fails.
    bool parseValue(int depth)
    {
        if (atEnd())
            return fail("unexpected end of input");
        switch (peek()) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            QByteArray text;
            if (!parseString(text))
                return false;
            writer_.appendTextString(text.constData(), text.size());
            return true;
        }
        case 't':
            return parseLiteral("true", [this] { writer_.append(true); });
        case 'f':
            return parseLiteral("false", [this] { writer_.append(false); });
        case 'n':
            return parseLiteral("null", [this] { writer_.append(nullptr); });
        // Anything else, including a stray character, is tried as a number and reported as an
        // invalid value.
        default:
            return parseNumber();
        }
    }

    // Only a prefix is matched, so "trueish" writes true and leaves "ish" for the caller's next
    // check to reject.
    template<typename Emit>
    bool parseLiteral(QByteArrayView word, Emit write)
    {
        if (text_.sliced(pos_).startsWith(word)) {
            pos_ += word.size();
            write();
            return true;
        }
        return fail("invalid literal");
    }

    bool parseObject(int depth)
    {
        if (depth > kMaxDepth)
            return fail("nesting too deep");
        // parseValue has already seen the brace. The CBOR map is opened without a length and
        // closed on '}'.
        ++pos_; // '{'
        writer_.startMap();
        // Keys are tracked per object, so the same key may appear in sibling or nested objects.
        SeenKeys keys;
        skipWhitespace();
        if (!atEnd() && peek() == '}') {
            ++pos_;
            writer_.endMap();
            return true;
        }
        for (;;) {
            skipWhitespace();
            if (atEnd() || peek() != '"')
                return fail("expected a string key");
            // On a duplicate, the position is rewound so the reported offset points at the key's
            // opening quote.
            const qsizetype keyPos = pos_;
            QByteArray key;
            if (!parseString(key))
                return false;
            if (!keys.insert(key)) {
                pos_ = keyPos;
                return fail("duplicate key");
            }
            // Key and value are written in sequence into the open map, so member order in the
            // result follows input order.
            writer_.appendTextString(key.constData(), key.size());
            skipWhitespace();
            if (atEnd() || peek() != ':')
                return fail("expected ':'");
            ++pos_;
            skipWhitespace();
            // Members are parsed at the object's own depth; a nested container adds one for
            // itself.
            if (!parseValue(depth))
                return false;
            skipWhitespace();
            if (atEnd())
                return fail("unexpected end of input");
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                writer_.endMap();
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool parseArray(int depth)
    {
        if (depth > kMaxDepth)
            return fail("nesting too deep");
        // Same layout as parseObject. A ',' followed directly by ']' reaches parseValue and fails
        // there, so trailing commas are rejected, as they are in objects.
        ++pos_; // '['
        writer_.startArray();
        skipWhitespace();
        if (!atEnd() && peek() == ']') {
            ++pos_;
            writer_.endArray();
            return true;
        }
        for (;;) {
            skipWhitespace();
            if (!parseValue(depth))
                return false;
            skipWhitespace();
            if (atEnd())
                return fail("unexpected end of input");
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                writer_.endArray();
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    // Expects a code point no higher than U+10FFFF that is not a surrogate; for example, U+00E9
    // becomes C3 A9.
    static void appendUtf8(QByteArray& out, char32_t cp)
    {
        if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp < 0x800) {
            out.append(char(0xC0 | (cp >> 6)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(char(0xE0 | (cp >> 12)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else {
            out.append(char(0xF0 | (cp >> 18)));
            out.append(char(0x80 | ((cp >> 12) & 0x3F)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        }
    }

    // Reads exactly four hex digits of either case; a bad digit fails at its own offset.
    bool parseHex4(char32_t& value)
    {
        if (pos_ + 4 > text_.size())
            return fail("truncated \\u escape");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char c = peek();
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return fail("invalid \\u escape");
            value = value * 16 + char32_t(digit);
            ++pos_;
        }
        return true;
    }

    bool parseEscape(QByteArray& out)
    {
        ++pos_; // backslash
        if (atEnd())
            return fail("unexpected end of input");
        const unsigned char c = peek();
        ++pos_;
        switch (c) {
        case '"':
            out.append('"');
            return true;
        case '\\':
            out.append('\\');
            return true;
        case '/':
            out.append('/');
            return true;
        case 'b':
            out.append('\b');
            return true;
        case 'f':
            out.append('\f');
            return true;
        case 'n':
            out.append('\n');
            return true;
        case 'r':
            out.append('\r');
            return true;
        case 't':
            out.append('\t');
            return true;
        case 'u':
            break;
        default:
            --pos_;
            return fail("invalid escape");
        }
        char32_t cp;
        if (!parseHex4(cp))
            return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return fail("unpaired surrogate escape");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u')
                return fail("unpaired surrogate escape");
            pos_ += 2;
            char32_t low;
            if (!parseHex4(low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return fail("unpaired surrogate escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
        return true;
    }

    // Copies one UTF-8 sequence after checking it: no overlong forms, no surrogates,
    // nothing past U+10FFFF.
    bool copyUtf8Sequence(QByteArray& out)
    {
        // Lead bytes C0, C1, F5 to FF and stray continuation bytes 80 to BF are refused at once.
        // The per-length minimum catches the remaining overlong forms: E0 80 80 decodes to 0 and
        // fails.
        const unsigned char lead = peek();
        int length;
        char32_t cp;
        char32_t minimum;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            return fail("invalid UTF-8");
        }
        if (pos_ + length > text_.size())
            return fail("invalid UTF-8");
        for (int i = 1; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(text_[pos_ + i]);
            if ((c & 0xC0) != 0x80)
                return fail("invalid UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return fail("invalid UTF-8");
        // The original bytes are copied as they are, since they have just been shown to be valid.
        out.append(text_.sliced(pos_, length));
        pos_ += length;
        return true;
    }

    // Builds the string's UTF-8 bytes into out. Escapes are decoded, raw bytes below 0x20 are
    // refused, ASCII runs are copied in one append, and other bytes go through copyUtf8Sequence.
    bool parseString(QByteArray& out)
    {
        ++pos_; // opening quote
        for (;;) {
            if (atEnd())
                return fail("unterminated string");
            const unsigned char c = peek();
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                if (!parseEscape(out))
                    return false;
            } else if (c < 0x20) {
                return fail("control character in string");
            } else if (c < 0x80) {
                // Copy the run of plain ASCII at once.
                const qsizetype start = pos_;
                while (!atEnd()) {
                    const unsigned char d = peek();
                    if (d == '"' || d == '\\' || d < 0x20 || d >= 0x80)
                        break;
                    ++pos_;
                }
                out.append(text_.sliced(start, pos_ - start));
            } else if (!copyUtf8Sequence(out)) {
                return false;
            }
        }
    }

    // Checks the JSON number grammar by hand before converting, because from_chars also accepts
    // forms JSON does not, such as leading zeros, inf or nan.
    bool parseNumber()
    {
        const qsizetype start = pos_;
        auto digits = [this] {
            const qsizetype from = pos_;
            while (!atEnd() && peek() >= '0' && peek() <= '9')
                ++pos_;
            return pos_ - from;
        };
        if (!atEnd() && peek() == '-')
            ++pos_;
        if (atEnd() || peek() < '0' || peek() > '9')
            return fail("invalid value");
        if (peek() == '0') {
            ++pos_;
            if (!atEnd() && peek() >= '0' && peek() <= '9')
                return fail("leading zero in number");
        } else {
            digits();
        }
        bool integral = true;
        if (!atEnd() && peek() == '.') {
            integral = false;
            ++pos_;
            if (digits() == 0)
                return fail("digit expected after '.'");
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            integral = false;
            ++pos_;
            if (!atEnd() && (peek() == '+' || peek() == '-'))
                ++pos_;
            if (digits() == 0)
                return fail("digit expected in exponent");
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        // Integral text that fits in qint64 stays an integer; a larger integer such as
        // 9223372036854775808 falls through and becomes a double.
        if (integral) {
            qint64 value = 0;
            const auto [end, ec] = std::from_chars(first, last, value);
            if (ec == std::errc() && end == last) {
                writer_.append(value);
                return true;
            }
        }
        double value = 0;
        const auto [end, ec] = std::from_chars(first, last, value);
        // Example: 1e400 has magnitude 401 and fails at its first byte, while 1e-400 has magnitude
        // -399 and reads as 0.0; -1e-400 keeps its sign as -0.0.
        if (ec == std::errc::result_out_of_range) {
            // Underflow reads as zero; overflow has no JSON value to round-trip to.
            if (decimalMagnitude(QByteArrayView(first, last - first)) > 0) {
                pos_ = start;
                return fail("number out of range");
            }
            value = (*first == '-') ? -0.0 : 0.0;
        } else if (ec != std::errc() || end != last) {
            pos_ = start;
            return fail("invalid number");
        }
        writer_.append(value);
        return true;
    }

    // Roughly log10 of a well-formed number's absolute value: positive when it is at least 1.
    static qint64 decimalMagnitude(QByteArrayView number)
    {
        // Counts integer digits after leading zeros. With no integer digits, each zero right after
        // the point lowers the count by one, and then the exponent is added, clamped so huge
        // exponents cannot overflow. Example: 0.004e3 gives -2 + 3 = 1.
        qsizetype i = number.startsWith('-') ? 1 : 0;
        qint64 magnitude = 0;
        while (i < number.size() && number[i] == '0')
            ++i;
        while (i < number.size() && number[i] >= '0' && number[i] <= '9') {
            ++magnitude;
            ++i;
        }
        if (i < number.size() && number[i] == '.') {
            ++i;
            if (magnitude == 0) {
                while (i < number.size() && number[i] == '0') {
                    --magnitude;
                    ++i;
                }
            }
            while (i < number.size() && number[i] >= '0' && number[i] <= '9')
                ++i;
        }
        if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
            ++i;
            const bool negative = number[i] == '-';
            if (number[i] == '+' || number[i] == '-')
                ++i;
            qint64 exponent = 0;
            for (; i < number.size(); ++i)
                exponent = std::min<qint64>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
            magnitude += negative ? -exponent : exponent;
        }
        return magnitude;
    }

    // text_ and pos_ are the input and read position, cbor_ receives the writer's output, and
    // error_ with errorPos_ hold the first failure.
    QByteArrayView text_;
    qsizetype pos_ = 0;
    QByteArray cbor_;
    QCborStreamWriter writer_;
    QString error_;
    qsizetype errorPos_ = 0;
};

void writeString(QByteArray& out, QByteArrayView utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.append('"');
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c < 0x20) {
                out.append("\\u00");
                out.append(hex[c >> 4]);
                out.append(hex[c & 0xF]);
            } else {
                out.append(ch);
            }
        }
    }
    out.append('"');
}

// Writes the shortest text that reads back as the same double. Example: 2.0 becomes "2.0", 1e21
// becomes "1e+21" with no suffix, and -0.0 keeps its sign as "-0.0".
void writeDouble(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    if (value == 0 && std::signbit(value) && !text.startsWith('-'))
        text.prepend('-');
    out.append(text);
    // Keep the type: "2.0" reads back as a double, "2" would read back as an integer.
    bool looksIntegral = true;
    for (const char c : text) {
        if (c == '.' || c == 'e' || c == 'E') {
            looksIntegral = false;
            break;
        }
    }
    if (looksIntegral)
        out.append(".0");
}

// JSON object keys must be strings, so integer keys are written as their decimal text and other
// non-string keys as diagnostic notation. A tag is dropped and only its tagged value is written.
void writeValue(QByteArray& out, const QCborValue& value)
{
    switch (value.type()) {
    case QCborValue::Integer:
        out.append(QByteArray::number(value.toInteger()));
        break;
    case QCborValue::Double:
        writeDouble(out, value.toDouble());
        break;
    case QCborValue::True:
        out.append("true");
        break;
    case QCborValue::False:
        out.append("false");
        break;
    case QCborValue::String:
        writeString(out, value.toString().toUtf8());
        break;
    case QCborValue::ByteArray:
        writeString(out, value.toByteArray().toBase64());
        break;
    case QCborValue::DateTime:
        // Date-times are written in UTC with milliseconds, in Qt's ISO form.
        writeString(out, value.toDateTime().toUTC().toString(Qt::ISODateWithMs).toUtf8());
        break;
    case QCborValue::Url:
        writeString(out, value.toUrl().toEncoded());
        break;
    case QCborValue::Uuid:
        writeString(out, value.toUuid().toByteArray(QUuid::WithoutBraces));
        break;
    case QCborValue::Array: {
        out.append('[');
        bool first = true;
        for (const QCborValue& element : value.toArray()) {
            if (!first)
                out.append(',');
            first = false;
            writeValue(out, element);
        }
        out.append(']');
        break;
    }
    case QCborValue::Map: {
        out.append('{');
        bool first = true;
        const QCborMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (!first)
                out.append(',');
            first = false;
            const QCborValue key = it.key();
            if (key.isString())
                writeString(out, key.toString().toUtf8());
            else if (key.isInteger())
                writeString(out, QByteArray::number(key.toInteger()));
            else
                writeString(out, key.toDiagnosticNotation().toUtf8());
            out.append(':');
            writeValue(out, it.value());
        }
        out.append('}');
        break;
    }
    case QCborValue::Tag:
        writeValue(out, value.taggedValue());
        break;
    default:
        out.append("null");
        break;
    }
}

} // namespace

// Each call parses with a fresh Parser, so no state carries over between calls.
std::optional<QCborValue> parse(QByteArrayView text, QString* error)
{
    return Parser(text).run(error);
}

QByteArray serialize(const QCborValue& value)
{
    QByteArray out;
    writeValue(out, value);
    return out;
}

// The bytes are not validated here, so the caller must pass UTF-8.
void appendString(QByteArray& out, QByteArrayView utf8)
{
    writeString(out, utf8);
}

} // namespace cv::cloud::json
