/*
 * Edits one string in place, tracking two byte offsets into it, caret_ and anchor_, whose span is
 * the selection and which are equal when nothing is selected. Gaining selection or an explicit
 * call starts an edit and saves the text. While focused, OnUpdateSelected replays the queued key
 * and text edits, refreshes the shown text, then reports the change. Return, Escape and
 * deselection finish through end(), which clears focused_ before it calls out, so re-entrant calls
 * do nothing. The caret or the selection is painted over the children from the text component's
 * layout.
 */
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace tv {
namespace {

// Unscaled time keeps the caret blinking while the game is paused; without a world it is a
// constant 0.
double realNow() {
    World* w = World::currentOrNull();
    return w ? w->clock().unscaledTime : 0.0;
}

// Reads the code point at byte `i` and sets `next` to the byte after it. The mask keeps the lead
// byte's payload, and each following byte adds six bits: C3 A9 gives 0xC3 & 0x1F = 3, then 3 << 6
// | 0x29 = 0xE9.
uint32_t decode(const std::string& s, size_t i, size_t& next) {
    next = utf8Next(s, i);
    const auto b = [&](size_t k) { return uint32_t(static_cast<unsigned char>(s[k])); };
    const size_t n = next - i;
    if (n == 1) return b(i);
    uint32_t cp = b(i) & (0xFF >> (n + 1));
    for (size_t k = i + 1; k < next; ++k) cp = (cp << 6) | (b(k) & 0x3F);
    return cp;
}

}  // namespace

TV_REFLECT(InputField) {
    InputField::reflect(r);
}

void InputField::reflect(Reflector<InputField>& r) {
    r.field("textComponent", &InputField::textComponent);
    r.field("placeholder", &InputField::placeholder);
    // Bound to text_ itself, not to setText, so a value written here raises no event and is
    // displayed by the next show(), such as the one in Start.
    r.field("text", &InputField::text_);
    r.field("characterLimit", &InputField::characterLimit);
    r.field("contentType", &InputField::contentType);
    r.field("lineType", &InputField::lineType);
    r.field("readOnly", &InputField::readOnly);
    r.field("caretBlinkRate", &InputField::caretBlinkRate);
    r.field("caretWidth", &InputField::caretWidth);
    r.field("caretColor", &InputField::caretColor);
    r.field("selectionColor", &InputField::selectionColor);
    r.field("onValueChanged", &InputField::onValueChanged);
    r.field("onEndEdit", &InputField::onEndEdit);
    r.field("onSubmit", &InputField::onSubmit);
    r.op("ActivateInputField", &InputField::ActivateInputField);
    r.op("DeactivateInputField", &InputField::DeactivateInputField);
    r.op("SetText", &InputField::setText);
}

// Control characters are settled before the content type is looked at, so a multi-line number
// field still takes a newline. `current` is the text as it stands with the characters accepted so
// far; it limits a number to one leading minus and one point. Standard and Name accept everything
// else.
bool InputField::allowed(uint32_t cp, size_t at, const std::string& current) const {
    if (cp < 0x20 || cp == 0x7F) return cp == '\n' && lineType == LineType::MultiLineNewline;
    const bool digit = cp >= '0' && cp <= '9';
    switch (contentType) {
        case ContentType::IntegerNumber:
            return digit || (cp == '-' && at == 0 && current.find('-') == std::string::npos);
        case ContentType::DecimalNumber:
            return digit || (cp == '-' && at == 0 && current.find('-') == std::string::npos) ||
                   (cp == '.' && current.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
        default:
            return true;
    }
}

// The characters of `in` this field accepts at byte `at`, within the length limit.
std::string InputField::filtered(const std::string& in, size_t at) const {
    std::string out;
    // A running copy, so that characters of one paste are checked against each other: "1.2.3"
    // pasted into an empty DecimalNumber field comes out as "1.23".
    std::string current = text_;
    size_t length = utf8Length(text_);
    for (size_t i = 0, next = 0; i < in.size(); i = next) {
        const uint32_t cp = decode(in, i, next);
        // The limit counts characters, not bytes, and drops the rest of the input once reached.
        if (characterLimit > 0 && length >= size_t(characterLimit)) break;
        if (!allowed(cp, at + out.size(), current)) continue;
        const std::string ch = in.substr(i, next - i);
        out += ch;
        // `out` already holds `ch`, so its size is taken off again to get the byte where `ch`
        // belongs.
        current.insert(std::min(at + out.size() - ch.size(), current.size()), ch);
        ++length;
    }
    return out;
}

// Compares the stored results, so a text that is cut by the limit to what was already there raises
// no event.
void InputField::setText(const std::string& t) {
    const std::string before = text_;
    SetTextWithoutNotify(t);
    if (text_ != before) onValueChanged.Invoke(text_);
}

// Cuts at a character boundary by stepping characterLimit characters forward. The content type is
// not applied here; only typed or pasted input passes through filtered().
void InputField::SetTextWithoutNotify(const std::string& t) {
    std::string v = t;
    if (characterLimit > 0 && utf8Length(v) > size_t(characterLimit)) {
        size_t cut = 0;
        for (int i = 0; i < characterLimit; ++i) cut = utf8Next(v, cut);
        v.resize(cut);
    }
    text_ = v;
    // The offsets must stay within the new text, because std::string's insert and erase throw for
    // a position past the end.
    caret_ = std::min(caret_, text_.size());
    anchor_ = std::min(anchor_, text_.size());
    show();
}

void InputField::show() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::Start() {
    show();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Set before the object is selected below, so an OnSelect raised by that call returns at the
    // guard above.
    focused_ = true;
    original_ = text_;
    // Anchor at the start and caret at the end select the whole text, so the first typed character
    // replaces it.
    anchor_ = 0;
    caret_ = text_.size();
    blinkStart_ = realNow();
    Input::setTextInputActive(true);
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject()) {
        es->SetSelectedGameObject(&gameObject());
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    end(false);
}

// Cancelling puts back the text saved at activation and reports that change before onEndEdit, so
// listeners of onEndEdit see the final text.
void InputField::end(bool cancelled) {
    if (!focused_) return;
    focused_ = false;
    if (cancelled && text_ != original_) {
        text_ = original_;
        show();
        onValueChanged.Invoke(text_);
    }
    anchor_ = caret_ = text_.size();
    Input::setTextInputActive(false);
    onEndEdit.Invoke(text_);
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject()) {
        es->SetSelectedGameObject(nullptr);
    }
}

void InputField::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    // Read before the base class handles the press, which may select the field and start the edit.
    // The press that starts an edit thus keeps the whole text selected, and a later one places the
    // caret.
    const bool wasFocused = focused_;
    Selectable::OnPointerDown(e);
    if (wasFocused && textComponent) {
        caret_ = anchor_ = textComponent->indexAt(e.position);
        blinkStart_ = realNow();
    }
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // Losing the selection keeps what was typed; only Escape restores the old text.
    end(false);
}

void InputField::eraseSelection() {
    if (caret_ == anchor_) return;
    const size_t lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
    text_.erase(lo, hi - lo);
    caret_ = anchor_ = lo;
}

void InputField::insert(const std::string& s) {
    // The selection goes first, so the characters it held no longer count towards the limit or
    // block a new minus or point.
    eraseSelection();
    const std::string ok = filtered(s, caret_);
    text_.insert(caret_, ok);
    caret_ += ok.size();
    anchor_ = caret_;
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    const std::string before = text_;
    bool submit = false, cancel = false;
    // Edits are applied in the order they arrived. An entry with text is an insertion; otherwise
    // its key decides.
    for (const TextEdit& ed : Input::textEdits()) {
        if (!ed.text.empty()) {
            if (!readOnly) insert(ed.text);
            continue;
        }
        const bool extend = ed.shift;
        switch (ed.key) {
            case Key::Backspace:
                if (readOnly) break;
                // With nothing selected, the character before the caret is selected and then
                // erased like any other selection. Delete does the same with the one after it.
                if (caret_ == anchor_) anchor_ = utf8Prev(text_, caret_);
                eraseSelection();
                break;
            case Key::Delete:
                if (readOnly) break;
                if (caret_ == anchor_) anchor_ = utf8Next(text_, caret_);
                eraseSelection();
                break;
            case Key::LeftArrow:
                // Without shift, an arrow collapses a selection to its edge on that side instead
                // of moving a character; with shift, the anchor stays and the caret moves on.
                caret_ = (caret_ != anchor_ && !extend) ? std::min(caret_, anchor_) : utf8Prev(text_, caret_);
                if (!extend) anchor_ = caret_;
                break;
            case Key::RightArrow:
                caret_ = (caret_ != anchor_ && !extend) ? std::max(caret_, anchor_) : utf8Next(text_, caret_);
                if (!extend) anchor_ = caret_;
                break;
            case Key::Home:
                caret_ = 0;
                if (!extend) anchor_ = caret_;
                break;
            case Key::End:
                caret_ = text_.size();
                if (!extend) anchor_ = caret_;
                break;
            case Key::A:
                if (ed.ctrl) anchor_ = 0, caret_ = text_.size();
                break;
            case Key::Return:
            case Key::KeypadEnter:
                if (lineType == LineType::MultiLineNewline) {
                    if (!readOnly) insert("\n");
                } else {
                    submit = true;
                }
                break;
            case Key::Escape:
                cancel = true;
                break;
            default:
                break;
        }
        // Edits queued behind a Return or Escape that ends the edit are not applied.
        if (submit || cancel) break;
    }
    // One event covers the whole batch, and text typed and erased within it raises none. It comes
    // before onSubmit and onEndEdit, so listeners get the new value first.
    if (text_ != before) {
        blinkStart_ = realNow();
        show();
        onValueChanged.Invoke(text_);
    }
    if (submit) {
        onSubmit.Invoke(text_);
        end(false);
    } else if (cancel) {
        end(true);
    }
}

void InputField::paintAfterChildren(UIPainter& painter, float alpha) {
    Text* t = textComponent.get();
    if (!focused_ || !t || !t->isActiveAndEnabled()) return;
    const float scale = std::abs(t->rectTransform().pixelScale().x);
    if (caret_ != anchor_) {
        const size_t lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
        const TextLayout& l = t->layout();
        for (const TextLine& ln : l.lines) {
            // Clips the selection to this line's bytes; lines it doesn't touch give an empty range
            // and are skipped.
            const size_t a = std::max(lo, ln.begin), b = std::min(hi, ln.end);
            if (a >= b) continue;
            const Rect ra = t->caretRect(a), rb = t->caretRect(b);
            Color c = selectionColor;
            c.a *= alpha;
            painter.fill(Rect{ra.x, ra.y, rb.x - ra.x, ra.height}, c);
        }
        return;
    }
    // One blink lasts 1 / caretBlinkRate seconds, with the caret shown in the first half: at 0.85
    // that is about 0.59 s of a 1.18 s period. A rate of 0 or less keeps it lit.
    const double phase = caretBlinkRate > 0 ? std::fmod(realNow() - blinkStart_, 1.0 / caretBlinkRate) : 0;
    if (caretBlinkRate > 0 && phase > 0.5 / caretBlinkRate) return;
    const Rect r = t->caretRect(caret_);
    Color c = caretColor;
    c.a *= alpha;
    painter.fill(Rect{r.x, r.y, std::max(1.0f, caretWidth * scale), r.height}, c);
}

}  // namespace tv
