#include "Runner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "KeyPress.h"
#include "SceneObject.h"
#include "World.h"

namespace duo {

std::vector<std::string> SplitWords(std::string_view text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

std::string QuoteStep(std::string_view text)
{
    constexpr size_t Most = 200;
    std::string quoted = "'";
    if (text.size() <= Most)
        return quoted.append(text) + "'";
    // Cut between characters, never inside one.
    size_t cut = Most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return quoted.append(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) + " bytes)";
}

namespace {
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

double ParseNumber(std::string_view word, std::string_view what)
{
    double value = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
    // Older libc++ (the browser build's) has no floating-point from_chars;
    // strtod in the C locale reads the same plain decimal numbers.
    bool plain = !word.empty() && word.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
    std::string copy(word);
    char* stop = nullptr;
    value = plain ? std::strtod(copy.c_str(), &stop) : 0;
    bool ok = plain && stop == copy.c_str() + copy.size();
#else
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    bool ok = error == std::errc() && end == word.data() + word.size();
#endif
    if (!ok || !std::isfinite(value))
        throw RunnerError(QuoteStep(word) + " is not a number (" + std::string(what) + ")");
    return value;
}

std::string OneName(std::string_view args, std::string_view step)
{
    auto words = SplitWords(args);
    if (words.size() != 1)
        throw RunnerError(std::string(step) + " takes one name");
    return words[0];
}
}

Runner::Runner(World& world, std::ostream& out)
    : m_world(world)
    , m_out(out)
{
    AddStep("press", [](Runner& r, std::string_view a) { r.Press(r.Resolve(OneName(a, "press"))); });
    AddStep("down", [](Runner& r, std::string_view a) { r.Down(r.Resolve(OneName(a, "down"))); });
    AddStep("up", [](Runner& r, std::string_view a) { r.Up(r.Resolve(OneName(a, "up"))); });
    AddStep("drag", [](Runner& r, std::string_view a) {
        auto words = SplitWords(a);
        if (words.size() != 3)
            throw RunnerError("drag takes a name and two distances: drag NAME DX DY");
        SceneObject& object = r.Resolve(words[0]);
        float dx = static_cast<float>(ParseNumber(words[1], "drag DX"));
        float dy = static_cast<float>(ParseNumber(words[2], "drag DY"));
        if (std::abs(dx) > 1e5f || std::abs(dy) > 1e5f)
            throw RunnerError("drag distances must be within 100000 units");
        r.Drag(object, dx, dy);
    });
    AddStep("type", [](Runner& r, std::string_view a) {
        r.GameWorld().TypeText(a);
        r.Frames(1);
    });
    AddStep("key", [](Runner& r, std::string_view a) {
        auto words = SplitWords(a);
        auto key = words.size() == 1 ? KeyPress::Read(words[0]) : std::nullopt;
        if (!key)
            throw RunnerError("key takes one key, such as left, right, up, down, enter, space, escape, tab, shift+tab, "
                              "ctrl+z or a letter");
        r.GameWorld().KeyDown(*key);
        r.Frames(1);
        // A key that pressed something lifts its press in the next frame.
        if (r.GameWorld().Input().IsPointerHeld())
            r.Frames(1);
    });
    AddStep("names", [](Runner& r, std::string_view a) {
        if (!SplitWords(a).empty())
            throw RunnerError("names takes nothing");
        r.WriteNames(r.Out());
    });
    AddStep("wait", [](Runner& r, std::string_view a) {
        auto words = SplitWords(a);
        if (words.size() != 1)
            throw RunnerError("wait takes a number of seconds");
        double seconds = ParseNumber(words[0], "wait");
        if (seconds < 0 || seconds > 3600)
            throw RunnerError("wait takes 0 to 3600 seconds");
        r.Wait(seconds);
    });
    AddStep("frames", [](Runner& r, std::string_view a) {
        auto words = SplitWords(a);
        if (words.size() != 1)
            throw RunnerError("frames takes a count");
        double count = ParseNumber(words[0], "frames");
        if (count < 0 || count > 216000 || count != std::floor(count))
            throw RunnerError("frames takes a whole number from 0 to 216000");
        r.Frames(static_cast<int>(count));
    });
    AddStep("scene", [](Runner& r, std::string_view a) {
        std::string name = OneName(a, "scene");
        if (!r.GameWorld().HasScene(name))
            throw RunnerError("there is no scene named " + QuoteStep(name));
        r.GameWorld().OpenScene(name);
        r.Frames(1);
    });
    AddStep("dump", [](Runner& r, std::string_view) { r.WriteDump(r.Out()); });
}

void Runner::RunScript(std::string_view script)
{
    size_t start = 0;
    while (start <= script.size()) {
        size_t end = script.find_first_of(";\n", start);
        if (end == std::string_view::npos)
            end = script.size();
        RunStep(script.substr(start, end - start));
        start = end + 1;
    }
}

void Runner::RunStep(std::string_view step)
{
    step = Trim(step);
    if (step.empty() || step.front() == '#')
        return;
    size_t space = step.find_first_of(" \t");
    std::string_view name = step.substr(0, space);
    std::string_view args = space == std::string_view::npos ? std::string_view {} : Trim(step.substr(space + 1));
    auto it = m_steps.find(name);
    if (it == m_steps.end())
        throw RunnerError("unknown step " + QuoteStep(name));
    it->second(*this, args);
}

std::vector<SceneObject*> Runner::Matches(std::string_view name_or_path) const
{
    size_t slash = name_or_path.find('/');
    std::string_view head = name_or_path.substr(0, slash);
    std::vector<SceneObject*> heads;
    m_world.FindAllByName(head, heads);
    std::vector<SceneObject*> matches;
    for (SceneObject* object : heads) {
        SceneObject* found = object;
        if (slash != std::string_view::npos)
            found = object->FindChild(name_or_path.substr(slash + 1));
        if (found && found->IsShown())
            matches.push_back(found);
    }
    return matches;
}

SceneObject* Runner::TryResolve(std::string_view name_or_path) const
{
    std::vector<SceneObject*> matches = Matches(name_or_path);
    if (matches.size() > 1)
        throw RunnerError("the name " + QuoteStep(name_or_path) + " is ambiguous: " +
                          std::to_string(matches.size()) + " objects have it");
    return matches.empty() ? nullptr : matches.front();
}

SceneObject& Runner::Resolve(std::string_view name_or_path) const
{
    if (name_or_path.empty())
        throw RunnerError("a step needs an object name");
    SceneObject* found = TryResolve(name_or_path);
    if (!found)
        throw RunnerError("no object named " + QuoteStep(name_or_path) + " is shown");
    return *found;
}

Vec2 Runner::CentreOf(const SceneObject& object) { return object.LocalToWorld().Apply({0, 0}); }

void Runner::Down(const SceneObject& object)
{
    m_world.PointerDown(CentreOf(object));
    Frames(1);
}

void Runner::Up(const SceneObject& object)
{
    m_world.PointerUp(CentreOf(object));
    Frames(1);
}

void Runner::Press(const SceneObject& object)
{
    Vec2 centre = CentreOf(object);
    m_world.PointerDown(centre);
    Frames(1);
    m_world.PointerUp(centre);
    Frames(1);
}

void Runner::Drag(const SceneObject& object, float dx, float dy)
{
    constexpr int Moves = 8;
    Vec2 start = CentreOf(object);
    m_world.PointerDown(start);
    Frames(1);
    for (int i = 1; i <= Moves; ++i) {
        float f = static_cast<float>(i) / Moves;
        m_world.PointerMove({start.x + dx * f, start.y + dy * f});
        Frames(1);
    }
    m_world.PointerUp({start.x + dx, start.y + dy});
    Frames(1);
}

void Runner::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        m_world.RunFrame(FrameLength);
}

void Runner::Wait(double seconds) { Frames(static_cast<int>(std::ceil(seconds / FrameLength - 1e-6))); }

namespace {
// A name's stem: the name without the number it ends in, if any.
std::string_view Stem(std::string_view name)
{
    size_t end = name.find_last_not_of("0123456789");
    return end == std::string_view::npos ? std::string_view {} : name.substr(0, end + 1);
}

// Whether the object is one of a numbered row: its name ends in a number and
// a sibling's name has the same stem.
bool InNumberedRow(const SceneObject& object)
{
    std::string_view stem = Stem(object.Name);
    SceneObject* parent = object.Parent();
    if (!parent || stem.size() == object.Name.size())
        return false;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        SceneObject* sibling = parent->Child(i);
        if (sibling != &object && sibling->Name.size() != Stem(sibling->Name).size() && Stem(sibling->Name) == stem)
            return true;
    }
    return false;
}
}

std::string Runner::PathOf(const SceneObject& object) const
{
    std::string path = object.Name;
    const SceneObject* head = &object;
    for (;;) {
        std::vector<SceneObject*> matches = Matches(path);
        bool alone = matches.size() == 1 && matches.front() == &object;
        // A row's holder is named, but never the scene's root.
        bool named_with_holder = InNumberedRow(*head) && head->Parent()->Parent();
        if ((alone && !named_with_holder) || !head->Parent())
            return path;
        head = head->Parent();
        path = head->Name + "/" + path;
    }
}

void Runner::WriteNames(std::ostream& out)
{
    for (SceneObject* object : m_world.Input().ObjectsTakingPresses())
        out << "name " << PathOf(*object) << "\n";
    out.flush();
}

void Runner::WriteDump(std::ostream& out)
{
    out << "scene " << m_world.SceneName() << "\n";
    for (auto& dump : m_dumps)
        dump(*this, out);
    out.flush();
}

}
