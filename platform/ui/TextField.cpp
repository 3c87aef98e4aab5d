#include "platform/ui/TextField.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace dk {

namespace {

// The length of the UTF-8 sequence that starts with `lead`, or 0 when no sequence starts so.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The code point of the well-formed sequence at text[i] of length n, or -1.
long CodePoint(const std::string& text, size_t i, size_t n) {
    if (i + n > text.size())
        return -1;
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    long cp = static_cast<unsigned char>(text[i]) & kLeadMask[n];
    for (size_t k = 1; k < n; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if ((byte & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (byte & 0x3F);
    }
    static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return cp < kSmallest[n] || cp > 0x10FFFF || surrogate ? -1 : cp;
}

bool IsControl(long cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

size_t CountChars(const std::string& text) {
    size_t chars = 0;
    for (const char c : text)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return chars;
}

} // namespace

std::string TextField::Tidy(const std::string& text, size_t maxChars) {
    std::string kept;
    size_t chars = 0;
    for (size_t i = 0; i < text.size() && chars < maxChars;) {
        const size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        const long cp = n == 0 ? -1 : CodePoint(text, i, n);
        if (cp < 0) {
            ++i; // a broken byte is dropped alone, so the characters after it survive
            continue;
        }
        if (!IsControl(cp)) {
            kept.append(text, i, n);
            ++chars;
        }
        i += n;
    }
    return kept;
}

void TextField::SetValue(const std::string& text) {
    m_text = Tidy(text, maxChars);
    ShowOnLabel();
}

void TextField::AddSubmitListener(std::function<void()> handler) {
    if (handler)
        m_submit.push_back(std::move(handler));
}

void TextField::Append(const std::string& text) {
    const size_t used = CountChars(m_text);
    if (used < maxChars)
        m_text += Tidy(text, maxChars - used);
}

void TextField::EveryFrame() {
    for (const KeyboardEvent& key : engine().input().Keyboard()) {
        switch (key.kind) {
        case KeyboardEvent::Kind::Text:
            Append(key.text);
            break;
        case KeyboardEvent::Kind::Backspace:
            while (!m_text.empty() && (static_cast<unsigned char>(m_text.back()) & 0xC0) == 0x80)
                m_text.pop_back(); // the continuation bytes of the last character
            if (!m_text.empty())
                m_text.pop_back();
            break;
        case KeyboardEvent::Kind::Enter:
            // A handler may hide the field; the copy keeps the loop safe.
            for (const auto& handler : std::vector<std::function<void()>>(m_submit))
                handler();
            break;
        }
    }
    ShowOnLabel();
}

void TextField::ShowOnLabel() {
    if (!label)
        return;
    const std::string shown = m_text + "|";
    if (label->text != shown) // an unchanged text keeps its rasterised picture
        label->text = shown;
}

} // namespace dk
