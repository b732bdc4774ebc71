#include "Platform/Web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/DrawList.h"
#include "Platform/Figure.h"
#include "Platform/KeyPress.h"
#include "Platform/TextFit.h"
#include "Platform/SceneObject.h"
#include "Platform/InputField.h"
#include "Platform/Log.h"
#include "Platform/Label.h"
#include "Platform/Web/WebPreferences.h"
#include "Platform/World.h"

// The page side, in library_duo.js.
extern "C" {
void duo_web_init();
void duo_web_begin(float r, float g, float b, int clear);
void duo_web_end(float r, float g, float b);
void duo_web_shape(int shape, float a, float b, float c, float d, float tx, float ty, float w, float h, float radius,
                   float r, float g, float bl, float al, const char* name);
void duo_web_figure(int id, float a, float b, float c, float d, float tx, float ty, float w, float h, const char* name);
void duo_web_text(float a, float b, float c, float d, float tx, float ty, float w, float h, const char* text,
                  float size, int align, int bold, float r, float g, float bl, float al);
void duo_web_caret(float a, float b, float c, float d, float tx, float ty, float w, float h, const char* text,
                   float size, int align, float r, float g, float bl, float al);
void duo_web_field_place(int field, float a, float b, float c, float d, float tx, float ty, float w, float h,
                         const char* text, float size, int align, float r, float g, float bl, int focused,
                         int want_focus);
void duo_web_css_point(float x, float y, float* out);
float duo_web_measure(const char* text, float size, int bold);
void duo_web_vibrate(int ms);
int duo_web_sound(const char* name, const float* samples, int count, int rate);
void duo_web_announce(const char* text);
void duo_web_controls(const char* list);
void duo_web_controls_focus(int id);
int duo_web_export(const char* name, const char* type, const char* title, const char* text);
double duo_web_now();
void duo_web_log(int level, const char* text, int length);
// The page's frame loop and its one timer: duo_web_animation_frame on each
// animation frame from duo_web_wake until it returns 0, and duo_web_timer_due
// once, `ms` after duo_web_timer (a later call replaces the timer).
void duo_web_wake();
void duo_web_timer(double ms);
void duo_web_timer_clear();
int duo_web_hidden();
}

namespace duo::web {

namespace {

constexpr int VibrationMs = 80;
// The tap a move gives: felt, not heard.
constexpr int BriefVibrationMs = 15;
// A frame after a long pause (a hidden tab, a debugger) advances time by
// this much at most, so nothing jumps.
constexpr double MaxFrameSeconds = 0.1;

// The page's controls are looked at again when the picture changes, and
// at least this often, so a button turned off without a change on the
// screen leaves the page's list too.
constexpr int ControlsRefreshFrames = 15;

class BrowserDevice : public DeviceServices {
public:
    void Vibrate() override { duo_web_vibrate(VibrationMs); }
    void VibrateBriefly() override { duo_web_vibrate(BriefVibrationMs); }
    // Web Audio plays it, once the player's first touch has let the page
    // start its sound; before that it is not heard.
    void PlaySound(const Sound& sound) override
    {
        if (!sound.Samples.empty())
            duo_web_sound(sound.Name.c_str(), sound.Samples.data(), static_cast<int>(sound.Samples.size()), sound.Rate);
    }
    // The page's live region says it.
    void Announce(const std::string& text) override { duo_web_announce(text.c_str()); }
    // The page offers the system's share sheet where there is one, and a
    // download otherwise.
    ExportOutcome ExportFile(const ExportedFile& file) override
    {
        int how = duo_web_export(file.FileName.c_str(), file.MediaType.c_str(), file.Title.c_str(), file.Text.c_str());
        ExportOutcome outcome;
        if (how == 1)
            outcome.Result = ExportOutcome::Kind::Shared;
        else if (how == 2)
            outcome.Result = ExportOutcome::Kind::Downloaded;
        else
            outcome.Problem = "the browser offers no way to share or download it";
        outcome.Path = how == 2 ? file.FileName : "";
        return outcome;
    }
};

// A key of the values' own bytes (they are plain values, with no padding
// that could differ between equal ones).
template<class... Values> void AppendBytes(std::string& key, const Values&... values)
{
    (key.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
}

int AlignCode(TextAlign align) { return align == TextAlign::Left ? 0 : align == TextAlign::Right ? 2 : 1; }

class Backend {
public:
    explicit Backend(App app)
        : m_app(std::move(app))
    {
    }

    void Begin()
    {
        // The log goes to the page's console, each line at its level.
        Log::SetEcho(true, LogLevel::Info, [](LogLevel level, std::string_view text) {
            duo_web_log(static_cast<int>(level), text.data(), static_cast<int>(text.size()));
        });
        duo_web_init();
        m_prefs = std::make_unique<WebPreferences>();
        Preferences::Use(m_prefs.get());
        World::SetCurrent(&m_world);
        m_world.SetDevice(&m_device);
        m_app.Register(m_world);
        std::string first = m_app.FirstScene(m_world);
        if (!m_world.HasScene(first))
            Log::Error("The game has no scene named \"" + first + "\".");
        else
            m_world.OpenSceneNow(first);
        // A tab put away, or a phone's screen turned off, stops game time
        // (the page tells of each change: VisibilityChanged).
        m_world.SetHidden(duo_web_hidden() != 0);
        m_last = duo_web_now();
        // The first frame is drawn at once, not at the next animation frame.
        Step(1.0 / 60.0);
        Wake();
    }

    World& GameWorld() { return m_world; }

    // A timed wait of the game is due: the loop asleep wakes to run it.
    void TimerDue() { Wake(); }

    // While the tab is put away nothing waits on game time, so a loop asleep
    // has no timer for it: shown again, the loop wakes to run what is due.
    void VisibilityChanged(bool hidden)
    {
        m_world.SetHidden(hidden);
        if (!hidden)
            Wake();
    }

    void Invalidate()
    {
        m_dirty = true;
        Wake();
    }

    // The page changed under the game (its size, or a font came in): lines
    // are measured again and the frame drawn again.
    void PageChanged()
    {
        m_fits.clear();
        m_widths.clear();
        Invalidate();
    }

    void Key(const char* name)
    {
        if (auto key = KeyPress::Read(name ? name : "")) {
            m_world.KeyDown(*key);
            Wake();
        }
    }

    // A press of one of the page's buttons, as a tap on the game's own.
    void PressControl(int id)
    {
        if (SceneObject* object = Control(id)) {
            m_world.Input().QueueTap(*object);
            Wake();
        }
    }

    // The page's focus moved onto a button (or off them all, with -1): the
    // key focus follows, so the game's frame shows where it is.
    void FocusControl(int id)
    {
        SceneObject* object = Control(id);
        if (object || id < 0)
            m_world.Input().SetKeyFocus(object);
        m_sentFocus = id;
        Invalidate();
    }

    void Pointer(int kind, float x, float y)
    {
        Vec2 p {x, y};
        if (kind == 0)
            m_world.PointerDown(p);
        else if (kind == 1)
            m_world.PointerMove(p);
        else
            m_world.PointerUp(p);
        Wake();
    }

    // The page's input changed: the field takes what it accepts of it.
    const char* FieldSet(int id, const char* utf8)
    {
        InputField* field = id == m_fieldId ? m_field.Get() : nullptr;
        if (!field)
            return utf8;
        field->Text.clear();
        field->Type(utf8);
        Invalidate();
        return field->Text.c_str();
    }

    void FieldFocus(int id, bool focused)
    {
        InputField* field = id == m_fieldId ? m_field.Get() : nullptr;
        m_inputFocused = focused;
        if (!field)
            return;
        if (focused)
            field->Focus();
        else
            field->Unfocus();
        Invalidate();
    }

    void FieldSubmit(int id)
    {
        InputField* field = id == m_fieldId ? m_field.Get() : nullptr;
        if (!field)
            return;
        field->Submit();
        Invalidate();
    }

    // The work of the frames so far, for measurements: count, total and
    // longest (in milliseconds), and how many of them were drawn.
    void StepTimes(double* out) const
    {
        out[0] = static_cast<double>(m_steps);
        out[1] = m_stepTotal;
        out[2] = m_stepLongest;
        out[3] = static_cast<double>(m_draws);
    }

    // One animation frame; false stops the loop.
    bool OnAnimationFrame(double now)
    {
        double elapsed = std::max(0.0, now - m_last);
        m_last = now;
        m_sinceStep += elapsed;
        double seconds = m_sinceStep / 1000.0;
        if (m_resting) {
            // The time asleep passes for the game as the frames that did not
            // run would have let it pass; this frame is an ordinary one.
            m_resting = false;
            m_budget = 0;
            double frame = std::min(seconds, 1.0 / std::max(m_world.TargetFrameRate, 1));
            m_world.PassTimeAtRest(seconds - frame);
            seconds = frame;
        } else if (m_world.TargetFrameRate > 0) {
            // On displays faster than the target rate some animation frames
            // pass without a step; the time they took goes into the next one.
            double period = 1000.0 / m_world.TargetFrameRate;
            m_budget += elapsed;
            if (m_budget + 1.0 < period)
                return true;
            m_budget = std::min(m_budget - period, period);
        }
        Step(std::min(seconds, MaxFrameSeconds));
        m_sinceStep = 0;
        if (m_world.IsAtRest() && !m_dirty) {
            Sleep();
            return false;
        }
        return true;
    }

private:
    // Runs the frame loop on the browser's animation frames unless it runs.
    void Wake()
    {
        if (m_running)
            return;
        m_running = true;
        duo_web_timer_clear();
        duo_web_wake();
    }

    // Stops the loop while the world is at rest and the picture is the one
    // shown: no frame runs and nothing is drawn until input comes, the page
    // asks for a redraw, or a timed wait of the game is due.
    void Sleep()
    {
        m_running = false;
        m_resting = true;
        // What the mirrored buttons show is brought up to date once more,
        // since it is not looked at again while the loop sleeps.
        MirrorControls(true);
        double due = m_world.SecondsUntilDue();
        if (due < 1e6)
            duo_web_timer(due * 1000.0 + 1.0);
    }

    void Step(double seconds)
    {
        double started = duo_web_now();
#if __cpp_exceptions
        try {
            Frame(seconds);
        } catch (const std::exception& error) {
            Log::Error(std::string("A frame stopped on an error: ") + error.what());
        }
#else
        Frame(seconds);
#endif
        double spent = duo_web_now() - started;
        ++m_steps;
        m_stepTotal += spent;
        m_stepLongest = std::max(m_stepLongest, spent);
    }

    void Frame(double seconds)
    {
        m_world.RunFrame(seconds);
        PlaceField();
        BuildDrawList(m_world, m_items);
        bool changed = m_dirty || !(m_items == m_drawn);
        if (changed) {
            m_world.NotePictureChanged();
            Draw();
            ++m_draws;
            m_drawn.swap(m_items);
            m_dirty = false;
        }
        // The page's buttons for the first picture come with the next frame,
        // so that the browser shows the first picture without laying them out.
        if (m_draws == 1 && changed)
            m_controlFrames = ControlsRefreshFrames;
        else
            MirrorControls(changed);
    }

    SceneObject* Control(int id)
    {
        for (auto& control : m_controls)
            if (control.Id == id)
                return control.Object.Get();
        return nullptr;
    }

    // An object keeps its id for its life, so the page's button for it (and
    // the page's focus on it) survives a moment under a moving piece.
    int ControlId(const SceneObject* object)
    {
        for (auto& control : m_controls)
            if (control.Object.Get() == object)
                return control.Id;
        return 0;
    }

    // The buttons a press can reach now, as the page's own buttons with the
    // words a screen reader says for them, in the game's order; Tab walks
    // those the game's Tab walks. Text fields are left out: the page's text
    // input stands in for the field being typed in.
    void MirrorControls(bool picture_changed)
    {
        ++m_controlFrames;
        SceneObject* focus = m_world.Input().KeyFocus();
        if (picture_changed || m_controlFrames >= ControlsRefreshFrames || focus != m_lastFocus) {
            m_controlFrames = 0;
            m_lastFocus = focus;
            std::string list;
            std::erase_if(m_controls, [](const Mirrored& control) { return !control.Object; });
            for (SceneObject* object : m_world.Input().ObjectsTakingPresses()) {
                const Component* taker = nullptr;
                bool field = false;
                for (auto& component : object->Components()) {
                    if (!component->IsAlive() || !(component->PointerHandlers() & HandlesTap) ||
                        !component->AcceptsPressesNow())
                        continue;
                    field = field || component->Role() == ComponentRole::InputField;
                    if (!taker)
                        taker = component.get();
                }
                std::string words = taker ? taker->SpokenText() : "";
                if (!taker || field || words.empty())
                    continue;
                int id = ControlId(object);
                if (id == 0) {
                    id = ++m_lastControlId;
                    m_controls.push_back({Ref<SceneObject>(object), id});
                }
                // One line each: id, whether Tab walks to it, the words.
                for (char& c : words)
                    if (c == '\n' || c == '\t')
                        c = ' ';
                list += std::to_string(id) + "\t" + (taker->IsInTabWalk() ? "1" : "0") + "\t" + words + "\n";
            }
            if (list != m_sentControls) {
                m_sentControls = list;
                duo_web_controls(list.c_str());
            }
        }
        int focused = focus ? ControlId(focus) : 0;
        if (focused == 0)
            focused = -1;
        if (focused != m_sentFocus) {
            m_sentFocus = focused;
            duo_web_controls_focus(focused);
        }
    }

    // The field the page's text input serves: the focused one, or else one
    // that is shown and not covered, so a tap on it reaches the real input
    // and the phone's keyboard opens.
    InputField* FieldToServe()
    {
        if (InputField* focused = m_world.FocusedField()) {
            if (focused->Owner().IsShown())
                return focused;
            // A field that was hidden while open can no longer be typed in.
            focused->Unfocus();
        }
        for (InputField* field : m_world.FindAllInScene<InputField>()) {
            SceneObject& object = field->Owner();
            Vec2 centre = object.LocalToWorld().Apply({0, 0});
            for (SceneObject* hit = m_world.PressTargetAt(centre); hit; hit = hit->Parent())
                if (hit == &object)
                    return field;
        }
        return nullptr;
    }

    void PlaceField()
    {
        InputField* field = FieldToServe();
        if (field != m_field.Get()) {
            m_field = field;
            ++m_fieldId;
            m_dirty = true;
        }
        if (!field) {
            m_overlay = false;
            duo_web_field_place(-1, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0, 0);
            return;
        }
        const Label* label = field->TextLabel.Get();
        const SceneObject& holder = label ? label->Owner() : field->Owner();
        Affine m = holder.LocalToWorld();
        Color color = label ? label->Color : Color {1, 1, 1, 1};
        bool focused = field->IsFocused();
        if (focused != m_overlay)
            m_dirty = true;
        m_overlay = focused;
        duo_web_field_place(m_fieldId, m.a, m.b, m.c, m.d, m.tx, m.ty, holder.Width, holder.Height,
                            field->Text.c_str(), label ? label->FontSize : 48, AlignCode(label ? label->Align : TextAlign::Center),
                            color.r, color.g, color.b, focused, focused && !m_inputFocused);
        m_overlayLabel = holder.LocalToWorld();
    }

    void Draw()
    {
        // A frame that begins with an opaque background over the whole canvas
        // paints every pixel itself: the canvas is not cleared under it.
        bool covered = !m_items.empty() && CoversCanvas(m_items.front()) && m_items.front().Tint.a >= 1;
        duo_web_begin(m_app.Background.r, m_app.Background.g, m_app.Background.b, covered ? 0 : 1);
        for (const DrawItem& item : m_items) {
            const Affine& t = item.Transform;
            if (OffCanvas(item))
                continue;
            // While the page's input shows the field, it draws the text and
            // the caret itself.
            if (m_overlay && (item.Kind == DrawKind::Caret ||
                              (item.Kind == DrawKind::Text && t == m_overlayLabel)))
                continue;
            switch (item.Kind) {
            case DrawKind::Image:
                DrawPicture(item, item.Tint, {0, 0});
                break;
            case DrawKind::Outline:
                // The image's shape in the outline colour, shifted each way.
                for (Vec2 shift : {Vec2 {1, 1}, Vec2 {-1, 1}, Vec2 {1, -1}, Vec2 {-1, -1}})
                    DrawPicture(item, item.Tint, {shift.x * item.Offset.x, shift.y * item.Offset.y});
                break;
            case DrawKind::Text: {
                // The page draws the lines as they are laid here.
                const FittedText& fitted = Fit(item);
                std::string lines;
                for (const std::string& line : fitted.Lines)
                    lines += (lines.empty() ? "" : "\n") + line;
                duo_web_text(t.a, t.b, t.c, t.d, t.tx, t.ty, item.Width, item.Height, lines.c_str(), fitted.FontSize,
                             AlignCode(item.Align), item.Bold, item.Tint.r, item.Tint.g, item.Tint.b, item.Tint.a);
                break;
            }
            case DrawKind::Caret: {
                // After the last line, at the size the label is drawn at.
                const FittedText& fitted = Fit(item);
                const std::string& last = item.Label.empty() || fitted.Lines.empty() ? item.Label : fitted.Lines.back();
                duo_web_caret(t.a, t.b, t.c, t.d, t.tx, t.ty, item.Width, item.Height, last.c_str(), fitted.FontSize,
                              AlignCode(item.Align), item.Tint.r, item.Tint.g, item.Tint.b, item.Tint.a);
                break;
            }
            }
        }
        Color edge = EdgeColor();
        duo_web_end(edge.r, edge.g, edge.b);
    }

    // The colour at the canvas's edges: the background under whatever covers
    // the whole canvas (a dimmed backdrop under a panel), which the page
    // gives the bars around the canvas so that no seam shows.
    Color EdgeColor() const
    {
        Color edge = m_app.Background;
        for (const DrawItem& item : m_items) {
            if (!CoversCanvas(item))
                continue;
            float a = item.Tint.a;
            edge = {item.Tint.r * a + edge.r * (1 - a), item.Tint.g * a + edge.g * (1 - a), item.Tint.b * a + edge.b * (1 - a), 1};
        }
        return edge;
    }

    // Whether an item is a plain upright rectangle over the whole canvas (a
    // scene's background, a dimmed backdrop).
    static bool CoversCanvas(const DrawItem& item)
    {
        const Affine& t = item.Transform;
        bool plain = item.Kind == DrawKind::Image && (!item.Picture || item.Picture->Shape == PictureShape::Rect);
        if (!plain || t.b != 0 || t.c != 0)
            return false;
        float half_w = std::abs(t.a) * item.Width / 2, half_h = std::abs(t.d) * item.Height / 2;
        return t.tx - half_w <= -World::CanvasWidth / 2 && t.tx + half_w >= World::CanvasWidth / 2 &&
            t.ty - half_h <= -World::CanvasHeight / 2 && t.ty + half_h >= World::CanvasHeight / 2;
    }

    // A label's lines and size, measured by the page's own fonts.
    const FittedText& Fit(const DrawItem& item)
    {
        std::string key = item.Label;
        AppendBytes(key, item.Bold, item.FontSize, item.Width, item.MaxLines, item.MinFontSize);
        if (auto it = m_fits.find(key); it != m_fits.end())
            return it->second;
        if (m_fits.size() > 1024)
            m_fits.clear();
        bool bold = item.Bold;
        FittedText fitted = FitText(item.Label, item.Width, item.FontSize, item.MaxLines, item.MinFontSize,
                                    [this, bold](std::string_view line, float size) { return Measure(line, size, bold); });
        return m_fits.emplace(std::move(key), std::move(fitted)).first->second;
    }

    // The width of a line at a size. The page's canvas lays text out
    // without hinting, so a line's width is in proportion to the font size:
    // each line is measured by the page once, at one size, however many
    // sizes a label is tried at while it is fitted.
    float Measure(std::string_view line, float size, bool bold)
    {
        constexpr float ReferenceSize = 100;
        std::string key(1, bold ? 'b' : 'r');
        key.append(line);
        auto it = m_widths.find(key);
        if (it == m_widths.end()) {
            if (m_widths.size() > 4096)
                m_widths.clear();
            it = m_widths.emplace(key, duo_web_measure(key.c_str() + 1, ReferenceSize, bold ? 1 : 0)).first;
        }
        return it->second * size / ReferenceSize;
    }

    // Whether an item lies wholly outside the canvas (a menu page slid
    // aside, a panel parked off screen): it is not drawn. Labels may spill
    // out of their rect, so they get a margin.
    static bool OffCanvas(const DrawItem& item)
    {
        float margin = item.Kind == DrawKind::Text ? std::max(item.Width, item.FontSize * 2)
            : item.Kind == DrawKind::Outline       ? std::abs(item.Offset.x) + std::abs(item.Offset.y)
                                                   : 0;
        float hw = item.Width / 2 + margin, hh = item.Height / 2 + margin;
        float min_x = 1e30f, max_x = -1e30f, min_y = 1e30f, max_y = -1e30f;
        for (Vec2 corner : {Vec2 {-hw, -hh}, Vec2 {hw, -hh}, Vec2 {hw, hh}, Vec2 {-hw, hh}}) {
            Vec2 p = item.Transform.Apply(corner);
            min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
        }
        constexpr float Edge = 2;
        return max_x < -World::CanvasWidth / 2 - Edge || min_x > World::CanvasWidth / 2 + Edge ||
            max_y < -World::CanvasHeight / 2 - Edge || min_y > World::CanvasHeight / 2 + Edge;
    }

    // An image, or (for an outline) its silhouette in one colour, shifted
    // by `shift` in the object's own units.
    void DrawPicture(const DrawItem& item, Color tint, Vec2 shift)
    {
        bool silhouette = item.Kind == DrawKind::Outline;
        Affine t = item.Transform * Affine {1, 0, 0, 1, shift.x, shift.y};
        const Picture* picture = item.Picture.get();
        const char* name = picture ? picture->Name.c_str() : "";
        if (!picture || picture->Shape != PictureShape::Figure) {
            int shape = 0;
            float radius = 0;
            if (picture) {
                switch (picture->Shape) {
                case PictureShape::Rect:
                    shape = 0;
                    break;
                case PictureShape::RoundedRect:
                    shape = 1;
                    break;
                case PictureShape::Circle:
                    shape = 2;
                    break;
                case PictureShape::Ring:
                    shape = 3;
                    break;
                case PictureShape::Figure:
                    break;
                }
                // The radius is in the picture's native units.
                float native = std::max(picture->NativeHeight, 1.0f);
                radius = picture->Radius * item.Height / native;
            }
            duo_web_shape(shape, t.a, t.b, t.c, t.d, t.tx, t.ty, item.Width, item.Height, radius, tint.r, tint.g,
                          tint.b, tint.a, name);
            return;
        }
        duo_web_figure(FigureId(item.Picture, tint, silhouette), t.a, t.b, t.c, t.d, t.tx, t.ty, item.Width,
                       item.Height, name);
    }

    // Figures are drawn by the page, with the browser's own filling and
    // stroking, into pixels it keeps for each size: each picture in each
    // tint has a number.
    int FigureId(const PictureRef& picture, Color tint, bool silhouette)
    {
        std::string key;
        AppendBytes(key, picture->Drawing.get(), picture->BodyColor, picture->EdgeColor, picture->DetailColor, tint,
                    silhouette);
        auto [it, added] = m_figureIds.emplace(key, static_cast<int>(m_figures.size()));
        if (added)
            m_figures.push_back({picture, tint, silhouette});
        return it->second;
    }

public:
    // Figure `id` as numbers for the page to draw, until the next call: its
    // size and part count; each part's kind (0 filled, 1 lines), colour
    // (straight RGBA, 0 to 1, tint and silhouette applied), line width and
    // path count; each path's segment count, whether it is closed and its
    // start; each segment whether it is straight, its two control points
    // and its end. All in the figure's own units, x to the right, y down.
    const float* FigureDrawing(int id)
    {
        if (id < 0 || id >= static_cast<int>(m_figures.size()))
            return nullptr;
        const FigureEntry& entry = m_figures[static_cast<size_t>(id)];
        const Figure* figure = entry.Picture->Drawing.get();
        if (!figure || figure->Width <= 0 || figure->Height <= 0)
            return nullptr;
        std::vector<float>& out = m_drawing;
        out.assign({figure->Width, figure->Height, static_cast<float>(figure->Parts.size())});
        for (const FigurePart& part : figure->Parts) {
            Color ink = part.Ink == FigureInk::Body ? entry.Picture->BodyColor
                : part.Ink == FigureInk::Edge       ? entry.Picture->EdgeColor
                                                    : entry.Picture->DetailColor;
            ink = {ink.r * entry.Tint.r, ink.g * entry.Tint.g, ink.b * entry.Tint.b, ink.a * entry.Tint.a};
            if (entry.Silhouette)
                ink = {1, 1, 1, ink.a};
            out.insert(out.end(), {part.LineWidth > 0 ? 1.0f : 0.0f, ink.r, ink.g, ink.b, ink.a, part.LineWidth,
                                   static_cast<float>(part.Paths.size())});
            for (const FigurePath& path : part.Paths) {
                out.insert(out.end(), {static_cast<float>(path.Segments.size()), path.Closed ? 1.0f : 0.0f,
                                       path.Start.x, path.Start.y});
                for (const FigurePath::Segment& segment : path.Segments)
                    out.insert(out.end(), {segment.Straight ? 1.0f : 0.0f, segment.Control1.x, segment.Control1.y,
                                           segment.Control2.x, segment.Control2.y, segment.End.x, segment.End.y});
            }
        }
        return out.data();
    }

private:
    struct FigureEntry {
        PictureRef Picture;
        Color Tint;
        bool Silhouette = false;
    };
    std::vector<FigureEntry> m_figures;
    std::unordered_map<std::string, int> m_figureIds;
    std::vector<float> m_drawing;
    std::unordered_map<std::string, FittedText> m_fits;
    std::unordered_map<std::string, float> m_widths;

    App m_app;
    World m_world;
    BrowserDevice m_device;
    std::unique_ptr<WebPreferences> m_prefs;
    std::vector<DrawItem> m_items;
    std::vector<DrawItem> m_drawn;
    bool m_dirty = true;
    bool m_running = false;
    bool m_resting = false;
    double m_last = 0;
    double m_budget = 0;
    double m_sinceStep = 0;
    long m_steps = 0;
    long m_draws = 0;
    double m_stepTotal = 0;
    double m_stepLongest = 0;

    struct Mirrored {
        Ref<SceneObject> Object;
        int Id = 0;
    };
    std::vector<Mirrored> m_controls;
    int m_lastControlId = 0;
    int m_controlFrames = 0;
    std::string m_sentControls;
    int m_sentFocus = -1;
    SceneObject* m_lastFocus = nullptr;

    Ref<InputField> m_field;
    int m_fieldId = 0;
    bool m_inputFocused = false;
    bool m_overlay = false;
    Affine m_overlayLabel;
};

Backend* g_backend = nullptr;

// The one shown object with a name or a path of names, as the headless
// runner resolves them: 1 found, 0 none, -1 several.
int Resolve(const World& world, std::string_view name_or_path, SceneObject*& out)
{
    size_t slash = name_or_path.find('/');
    std::vector<SceneObject*> heads;
    world.FindAllByName(name_or_path.substr(0, slash), heads);
    std::vector<SceneObject*> matches;
    for (SceneObject* object : heads) {
        SceneObject* found = slash == std::string_view::npos ? object : object->FindChild(name_or_path.substr(slash + 1));
        if (found && found->IsShown())
            matches.push_back(found);
    }
    out = matches.size() == 1 ? matches.front() : nullptr;
    return matches.empty() ? 0 : matches.size() == 1 ? 1 : -1;
}

}

void RunInPage(App app)
{
    static Backend backend(std::move(app));
    g_backend = &backend;
    backend.Begin();
}

}

// Called from the page.
extern "C" {

// The page's frame loop: 1 to go on, 0 once the game has come to rest.
EMSCRIPTEN_KEEPALIVE int duo_web_animation_frame(double now)
{
    return duo::web::g_backend && duo::web::g_backend->OnAnimationFrame(now) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void duo_web_timer_due()
{
    if (duo::web::g_backend)
        duo::web::g_backend->TimerDue();
}

EMSCRIPTEN_KEEPALIVE void duo_web_visibility(int hidden)
{
    if (duo::web::g_backend)
        duo::web::g_backend->VisibilityChanged(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void duo_web_pointer(int kind, float x, float y)
{
    if (duo::web::g_backend)
        duo::web::g_backend->Pointer(kind, x, y);
}

// A key from the page, named as KeyPress::Read reads it ("left", "ctrl+z").
EMSCRIPTEN_KEEPALIVE void duo_web_key(const char* name)
{
    if (duo::web::g_backend)
        duo::web::g_backend->Key(name);
}

EMSCRIPTEN_KEEPALIVE void duo_web_control_press(int id)
{
    if (duo::web::g_backend)
        duo::web::g_backend->PressControl(id);
}

EMSCRIPTEN_KEEPALIVE void duo_web_control_focus(int id)
{
    if (duo::web::g_backend)
        duo::web::g_backend->FocusControl(id);
}

EMSCRIPTEN_KEEPALIVE const float* duo_web_figure_drawing(int id)
{
    return duo::web::g_backend ? duo::web::g_backend->FigureDrawing(id) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void duo_web_invalidate()
{
    if (duo::web::g_backend)
        duo::web::g_backend->PageChanged();
}

EMSCRIPTEN_KEEPALIVE const char* duo_web_field_set(int id, const char* utf8)
{
    return duo::web::g_backend ? duo::web::g_backend->FieldSet(id, utf8) : utf8;
}

EMSCRIPTEN_KEEPALIVE void duo_web_field_focus(int id, int focused)
{
    if (duo::web::g_backend)
        duo::web::g_backend->FieldFocus(id, focused != 0);
}

// Enter in the page's input: the player is done typing.
EMSCRIPTEN_KEEPALIVE void duo_web_field_submit(int id)
{
    if (duo::web::g_backend)
        duo::web::g_backend->FieldSubmit(id);
}

// For the browser tests: the centre of a named object in CSS pixels and in
// canvas units (four floats at `out`): 1, or 0
// when none is shown, -1 when several are.
EMSCRIPTEN_KEEPALIVE int duo_web_test_centre(const char* name, float* out)
{
    if (!duo::web::g_backend)
        return 0;
    duo::SceneObject* object = nullptr;
    int found = duo::web::Resolve(duo::web::g_backend->GameWorld(), name, object);
    if (found == 1) {
        duo::Vec2 centre = object->LocalToWorld().Apply({0, 0});
        duo_web_css_point(centre.x, centre.y, out);
    }
    return found;
}

EMSCRIPTEN_KEEPALIVE const char* duo_web_test_scene()
{
    return duo::web::g_backend ? duo::web::g_backend->GameWorld().SceneName().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE int duo_web_test_has_scene(const char* name)
{
    return duo::web::g_backend && duo::web::g_backend->GameWorld().HasScene(name);
}

EMSCRIPTEN_KEEPALIVE void duo_web_test_step_times(double* out)
{
    if (duo::web::g_backend)
        duo::web::g_backend->StepTimes(out);
}

EMSCRIPTEN_KEEPALIVE int duo_web_test_vibrations()
{
    return duo::web::g_backend ? duo::web::g_backend->GameWorld().Vibrations() : 0;
}

// For the browser tests: the sounds the game asked for, and whether it
// counts itself hidden.
EMSCRIPTEN_KEEPALIVE int duo_web_test_sounds()
{
    return duo::web::g_backend ? duo::web::g_backend->GameWorld().Services().SoundsPlayed() : 0;
}

EMSCRIPTEN_KEEPALIVE int duo_web_test_hidden()
{
    return duo::web::g_backend && duo::web::g_backend->GameWorld().IsHidden();
}
}
