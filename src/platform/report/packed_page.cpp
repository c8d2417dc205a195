/*
 * Packs a Page into a compact byte stream and back. Each primitive becomes a record: a Kind byte,
 * then its fields in a fixed order, with coordinates narrowed to float. Fonts and images are kept
 * in side lists and referred to by index. unpack reads the records in the order they were written,
 * so Writer and Reader calls must stay in step.
 */
#include "packed_page.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace korva::report {

namespace {

// One byte at the start of each record tells unpack how to read the rest.
enum class Kind : quint8 { Text, Line, Rect, Image };

class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}
    // Raw bytes in host byte order; the bytes are read back only by Reader.
    template <typename T> void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void put(const QRectF& r) {
        put(static_cast<float>(r.x()));
        put(static_cast<float>(r.y()));
        put(static_cast<float>(r.width()));
        put(static_cast<float>(r.height()));
    }
    void put(const QColor& c) { put(c.rgba()); }
    // A 32-bit length, then the UTF-16 code units: "Total" takes 4 + 10 bytes.
    void put(const QString& s) {
        put(static_cast<quint32>(s.size()));
        out_.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    }

private:
    QByteArray& out_;
};

class Reader {
public:
    explicit Reader(const QByteArray& in) : data_(in.constData()), end_(in.constData() + in.size()) {}
    bool atEnd() const { return data_ >= end_; }
    template <typename T> T get() {
        // memcpy rather than a cast, since records follow one another with no alignment.
        T value;
        std::memcpy(&value, data_, sizeof value);
        data_ += sizeof value;
        return value;
    }
    QRectF rect() {
        const float x = get<float>(), y = get<float>(), w = get<float>(), h = get<float>();
        return {x, y, w, h};
    }
    QColor color() { return QColor::fromRgba(get<QRgb>()); }
    QString string() {
        const auto length = get<quint32>();
        QString s(reinterpret_cast<const QChar*>(data_), length);
        data_ += static_cast<std::size_t>(length) * 2;
        return s;
    }

private:
    const char* data_;
    const char* end_;
};

} // namespace

PackedPage::PackedPage(const Page& page) : number_(page.number), size_(page.size) {
    Writer out(bytes_);
    for (const Primitive& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            // Linear search over the page's fonts, which are few; the index is stored in 16 bits.
            auto font = std::find(fonts_.begin(), fonts_.end(), text->font);
            if (font == fonts_.end()) font = fonts_.insert(fonts_.end(), text->font);
            // A text record is 31 bytes plus two per character: "Total" takes 41.
            out.put(Kind::Text);
            out.put(text->rect);
            out.put(static_cast<quint16>(font - fonts_.begin()));
            out.put(static_cast<quint32>(text->alignment.toInt()));
            out.put(text->color);
            out.put(text->text);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            out.put(Kind::Line);
            for (const double end : {line->line.x1(), line->line.y1(), line->line.x2(), line->line.y2()})
                out.put(static_cast<float>(end));
            out.put(static_cast<float>(line->widthPt));
            out.put(line->color);
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            out.put(Kind::Rect);
            out.put(rect->rect);
            // Bit 1 marks a fill and bit 2 an outline; both colours are always written, absent
            // ones as an invalid QColor, so the record size never varies.
            out.put(static_cast<quint8>((rect->fill ? 1 : 0) | (rect->outline ? 2 : 0)));
            out.put(rect->fill.value_or(QColor()));
            out.put(rect->outline.value_or(QColor()));
            out.put(static_cast<float>(rect->outlineWidthPt));
        } else if (const auto* image = std::get_if<ImageItem>(&item)) {
            out.put(Kind::Image);
            out.put(image->rect);
            out.put(static_cast<quint32>(images_.size()));
            // The image is stored in the side list; QImage copies share their pixel data.
            images_.push_back(image->image);
        }
    }
    // Frees the spare capacity left by appending.
    bytes_.squeeze();
}

Page PackedPage::unpack() const {
    Page page{number_, size_, {}};
    Reader in(bytes_);
    while (!in.atEnd()) {
        switch (in.get<Kind>()) {
        case Kind::Text: {
            TextItem text;
            text.rect = in.rect();
            text.font = fonts_[in.get<quint16>()];
            text.alignment = Qt::Alignment::fromInt(static_cast<int>(in.get<quint32>()));
            text.color = in.color();
            text.text = in.string();
            page.items.emplace_back(std::move(text));
            break;
        }
        case Kind::Line: {
            const float x1 = in.get<float>(), y1 = in.get<float>(), x2 = in.get<float>(), y2 = in.get<float>();
            LineItem line;
            line.line = QLineF(x1, y1, x2, y2);
            line.widthPt = in.get<float>();
            line.color = in.color();
            page.items.emplace_back(line);
            break;
        }
        case Kind::Rect: {
            RectItem rect;
            rect.rect = in.rect();
            const auto flags = in.get<quint8>();
            const QColor fill = in.color();
            const QColor outline = in.color();
            // The flags, not the colours, decide which optionals are set.
            if (flags & 1) rect.fill = fill;
            if (flags & 2) rect.outline = outline;
            rect.outlineWidthPt = in.get<float>();
            page.items.emplace_back(rect);
            break;
        }
        case Kind::Image: {
            ImageItem image;
            image.rect = in.rect();
            image.image = images_[in.get<quint32>()];
            page.items.emplace_back(std::move(image));
            break;
        }
        }
    }
    return page;
}

qsizetype PackedPage::byteSize() const {
    // An estimate: bytes actually allocated, plus the side lists' slots and the object itself;
    // image pixels and font family strings are not counted.
    return bytes_.capacity() +
           static_cast<qsizetype>(fonts_.capacity() * sizeof(FontSpec) + images_.capacity() * sizeof(QImage)) +
           sizeof(*this);
}

} // namespace korva::report
