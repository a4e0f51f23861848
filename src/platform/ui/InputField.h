#pragma once
// A text input: pressing it starts editing (the whole text selected), typing replaces the
// selection or inserts at the caret (UTF-8, at most characterLimit characters, filtered by the
// content type), Backspace/Delete/arrows/Home/End edit and move, Return ends a single-line edit,
// Escape ends it and restores the text it started with. onValueChanged runs on every change,
// onEndEdit when editing ends (Return, Escape or a press elsewhere).
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UILayout.h"

namespace tv {

class InputField : public Selectable, public IUpdateSelectedHandler, public IPaintAfterChildren {
    TV_COMPONENT(InputField, Selectable)

public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    float caretWidth = 2;
    Color caretColor{0.196f, 0.196f, 0.196f, 1};
    Color selectionColor{0.659f, 0.808f, 1.0f, 0.753f};
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    size_t caretPosition() const { return caret_; }  // bytes
    size_t selectionAnchor() const { return anchor_; }
    void ActivateInputField();
    void DeactivateInputField();

    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    void paintAfterChildren(UIPainter& painter, float alpha) override;

    static void reflect(Reflector<InputField>& r);

private:
    std::string filtered(const std::string& in, size_t at) const;
    bool allowed(uint32_t codepoint, size_t at, const std::string& current) const;
    void insert(const std::string& s);
    void eraseSelection();
    void show();
    void end(bool cancelled);
    std::string text_;
    std::string original_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0;
};

TV_ENUM_NAMES(InputField::ContentType, "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name");
TV_ENUM_NAMES(InputField::LineType, "SingleLine", "MultiLineSubmit", "MultiLineNewline");

}  // namespace tv
