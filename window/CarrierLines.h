#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <cstddef>
#include <iterator>
#include <string_view>

// The lines of a multi-line text control as a range the lookup scan can read, one block
// (one line, since the carrier never wraps) after another, without copying the whole text.
class CarrierLine
{
public:
    explicit CarrierLine(QString text) : m_text(std::move(text)) {}
    const QString &text() const noexcept { return m_text; }
    operator std::u16string_view() const noexcept
    {
        return {reinterpret_cast<const char16_t *>(m_text.utf16()), std::size_t(m_text.size())};
    }

private:
    QString m_text;
};

class CarrierLines
{
public:
    class iterator
    {
    public:
        using value_type = CarrierLine;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        explicit iterator(QTextBlock block) : m_block(block) {}
        CarrierLine operator*() const { return CarrierLine(m_block.text()); }
        iterator &operator++()
        {
            m_block = m_block.next();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator &other) const { return m_block == other.m_block; }

    private:
        QTextBlock m_block;
    };

    explicit CarrierLines(const QPlainTextEdit &carrier) : m_document(carrier.document()) {}
    iterator begin() const { return iterator(m_document->firstBlock()); }
    iterator end() const { return iterator(m_document->end()); }
    int count() const { return m_document->blockCount(); }

private:
    const QTextDocument *m_document;
};
