#pragma once

#include "platform/engine/Behaviour.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace dk {

class Text;

// A one-line text entry typed with the keyboard. While its object is active it takes the frame's
// keyboard events (Input::Keyboard): typed characters are added up to maxChars, Backspace removes the
// last character, Enter runs the submit handlers. Control characters and broken UTF-8 never get in.
// The text is shown on `label` followed by a caret ("|"). Characters are Unicode code points.
class TextField : public Behaviour {
public:
    Text* label = nullptr;
    size_t maxChars = 16;

    const std::string& Value() const { return m_text; }
    // Replaces the text (tidied and cut to maxChars like typed text).
    void SetValue(const std::string& text);
    void AddSubmitListener(std::function<void()> handler);

    void EveryFrame() override;

    // The valid characters of `text` other than control characters, at most maxChars of them.
    static std::string Tidy(const std::string& text, size_t maxChars);

private:
    void Append(const std::string& text);
    void ShowOnLabel();

    std::string m_text;
    std::vector<std::function<void()>> m_submit;
};

} // namespace dk
