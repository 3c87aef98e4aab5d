/*
 * Runs the frame loop and moves objects, behaviours, sequences and scenes through their lives.
 * Hook calls go through GuardHook, and the state flag a hook belongs to is set before the call, so
 * a hook that calls back into the engine finds the new state. Changes come in two phases:
 * destroying, stopping a sequence and requesting a scene only set flags, and FlushDestroyed,
 * ResumeSequences and DoSceneLoad act on them at fixed points of the frame. Since hooks may append
 * to m_behaviours at any time, loops that call them go by index and read the size afresh.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/SequencePool.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <stdlib.h> // mkdtemp
#include <typeinfo>

namespace dk {

// One started sequence. Slots are held by unique_ptr, so a slot keeps its address when its own
// body starts more sequences and m_sequences grows.
struct SequenceSlot : SequencePooled { // its memory comes from the sequence pool, as the frame's does
    Behaviour* owner = nullptr;
    std::string name;
    Sequence sequence;
    // Set by StopSequences, by a failure or by reaching the end. The slot stays in the list until
    // ResumeSequences or FlushDestroyed erases it.
    bool stopped = false;
    bool running = false; // inside resume; destroying the frame must wait
};

namespace {
// The behaviour's class name as the compiler spells it in source, for log lines.
std::string TypeNameOf(const Behaviour& behaviour) {
    // typeid on a reference to a polymorphic object gives the derived class, not Behaviour.
    const char* mangled = typeid(behaviour).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // When demangling fails the mangled name is used, so the log line still names the class.
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it goes back through free, which accepts
    // null.
    std::free(demangled);
    return name;
}

// Sequence blocks of each size class kept ready when an engine starts.
constexpr std::size_t kReservedSequenceBlocks = 4;
// Questions answered once per frame that need no allocation, their first frame included.
constexpr std::size_t kReservedFrameAnswers = 8;

// Live engines of this thread, the current one last.
thread_local std::vector<Engine*> t_engines;

// Returns the folder to use. A configured path is created and returned as given; an empty one
// yields a unique new folder, noted in throwaway for the destructor to remove. If that cannot be
// made, the shared temporary folder is returned and deliberately not noted, since removing it
// would take other programs' files along.
std::string PrepareFolder(const std::string& path, const char* throwawayPrefix,
                          std::vector<std::string>& throwaway) {
    std::error_code ec;
    if (!path.empty()) {
        std::filesystem::create_directories(path, ec);
        return path;
    }
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / throwawayPrefix).string() + "-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) {
        throwaway.push_back(made);
        return made;
    }
    return std::filesystem::temp_directory_path(ec).string();
}
} // namespace

// The initialisers rely on the declaration order in the class: m_config comes before m_random and
// m_resources, which read it, and m_log before m_resources, which is handed it.
Engine::Engine(EngineConfig config)
    : m_config(std::move(config)), m_random(m_config.seed), m_resources(m_config.assetsDir, m_log) {
    m_paths.persistentDataPath = PrepareFolder(m_config.dataDir, "dunkavor-data", m_throwawayFolders);
    m_paths.temporaryCachePath = PrepareFolder(m_config.cacheDir, "dunkavor-cache", m_throwawayFolders);
    m_paths.assetsPath = m_config.assetsDir;
    m_screen.width = m_config.screenWidth;
    m_screen.height = m_config.screenHeight;
    // The settings file lies in the data folder, so the paths must be settled first.
    m_settings.Open(m_paths.persistentDataPath + "/settings.txt");
    SequencePool::Reserve(kReservedSequenceBlocks);
    m_frameAnswers.reserve(kReservedFrameAnswers);
    t_engines.push_back(this);
}

// The first request for a type adds an entry holding null, so callers can assign through the
// returned reference without checking whether the type is known.
Behaviour*& Engine::SingletonSlot(const std::type_info& type) {
    for (SingletonEntry& entry : m_singletons)
        if (entry.type == type)
            return entry.instance;
    return m_singletons.emplace_back(SingletonEntry{type, nullptr}).instance;
}

Engine::~Engine() {
    MakeCurrent(); // Destroyed hooks may reach singletons through Current()
    // Destroyed hooks may create objects; a few rounds clear those too.
    for (int round = 0; round < 4 && !m_objects.empty(); ++round) {
        // Marking roots is enough, as MarkDestroyed descends to the children. It runs no hooks, so
        // m_objects cannot change during this loop.
        for (auto& object : m_objects)
            if (!object->m_destroyed && !object->m_parent)
                MarkDestroyed(object.get());
        FlushDestroyed();
    }
    // Sequences go before objects, so that the locals of a suspended body are destroyed while its
    // behaviour still exists.
    m_sequences.clear();
    m_objects.clear();
    m_physics.reset();
    t_engines.erase(std::remove(t_engines.begin(), t_engines.end(), this), t_engines.end());
    for (const std::string& folder : m_throwawayFolders) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
}

Engine* Engine::Current() {
    return t_engines.empty() ? nullptr : t_engines.back();
}

// Moves this engine to the end of the list and keeps the order of the rest: with A, B, C live,
// B.MakeCurrent() gives A, C, B, and C is current again once B is gone.
void Engine::MakeCurrent() {
    if (!t_engines.empty() && t_engines.back() == this)
        return;
    t_engines.erase(std::remove(t_engines.begin(), t_engines.end(), this), t_engines.end());
    t_engines.push_back(this);
}

// --- frame ------------------------------------------------------------------------------------

void Engine::Frame(float realDt) {
    if (m_inFrame) {
        m_log.Write("Frame called from inside a frame; ignored");
        return;
    }
    MakeCurrent();
    m_inFrame = true;
    // Hooks are guarded one by one; this keeps the engine usable should anything else throw.
    struct FrameEnd {
        bool& inFrame;
        ~FrameEnd() { inFrame = false; }
    } frameEnd{m_inFrame};
    // A negative step counts as 0, and a long stall advances the game by at most kMaxDeltaTime.
    const float unscaled = std::clamp(realDt, 0.0f, Time::kMaxDeltaTime);
    m_time.unscaledDeltaTime = unscaled;
    m_time.deltaTime = unscaled * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    m_time.unscaledTime += unscaled;
    // Counted up before any hook runs, so whatever was created between frames already belongs to
    // an earlier frame and gets its FirstFrame in this one.
    ++m_time.frameCount;
    m_clock.Advance(unscaled);

    m_mailbox.Drain();
    const PixelRect frame = m_screen.Frame();
    m_input.Sample(glm::vec2(frame.x, frame.y), glm::vec2(frame.x + frame.width, frame.y + frame.height));
    RunPhysicsSteps();

    // Behaviours attached from here on are appended and wait for the next frame (m_createdFrame).
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        // A behaviour created in frame 7 gets FirstFrame in frame 8 at the earliest, or later if
        // it is inactive then. The flag is set before the call, so a hook that throws is not tried
        // again.
        if (b->IsActive() && !b->m_firstFrameDone && b->m_createdFrame < m_time.frameCount) {
            b->m_firstFrameDone = true;
            GuardHook(*b, "FirstFrame", [b] { b->FirstFrame(); });
        }
    }
    // A second loop, so that the FirstFrame calls of this frame are over before any EveryFrame. A
    // behaviour activated too late for the loop above is passed over here, because its flag is
    // still unset.
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (b->IsActive() && b->m_firstFrameDone)
            GuardHook(*b, "EveryFrame", [b] { b->EveryFrame(); });
    }
    ResumeSequences();

    FlushDestroyed();
    if (m_pendingScene >= 0) {
        // The request is cleared before the load, so a LoadScene call made by the builder or by a
        // hook during the load is kept for the next frame instead of being wiped out.
        const int index = m_pendingScene;
        m_pendingScene = -1;
        DoSceneLoad(index);
    }
    m_inFrame = false;
    if (afterFrame)
        afterFrame();
}

// Turns the varying frame time into whole fixed steps and carries the rest over. With a step of
// 0.02 and a frame of 0.05, two steps run and 0.01 stays for the next frame.
void Engine::RunPhysicsSteps() {
    m_physicsAccumulator += m_time.deltaTime;
    const double step = m_time.fixedDeltaTime;
    // A small tolerance keeps 0.02 s frames from losing a step to rounding.
    while (step > 0.0 && m_physicsAccumulator + 1e-7 >= step) {
        m_physicsAccumulator -= step;
        m_time.inPhysicsStep = true;
        for (size_t i = 0; i < m_behaviours.size(); ++i) {
            Behaviour* b = m_behaviours[i];
            if (b->IsActive())
                GuardHook(*b, "PhysicsStep", [b] { b->PhysicsStep(); });
        }
        m_time.inPhysicsStep = false;
        if (m_physics) {
            m_physics->Step(m_time.fixedDeltaTime);
            m_physics->DispatchEvents();
        }
    }
    // The tolerance can let a step run slightly early: 0.01999995 passes for 0.02 and leaves
    // -0.00000005, which is dropped here.
    if (m_physicsAccumulator < 0.0)
        m_physicsAccumulator = 0.0;
}

// --- hook failures ----------------------------------------------------------------------------

void Engine::HookFailed(Behaviour& behaviour, const char* hook, const char* hookDetail,
                        const char* what) noexcept {
    // Building the message allocates and may throw, which would end the program in a noexcept
    // function, hence the inner catch.
    try {
        const char* objectName = behaviour.m_object ? behaviour.m_object->Name().c_str() : "?";
        std::string hookName = hook;
        if (hookDetail)
            hookName += std::string(" ") + hookDetail;
        m_log.Write("exception in " + TypeNameOf(behaviour) + "." + hookName + " on object '" + objectName +
                    "': " + what + "; the behaviour is disabled");
    } catch (...) {
        // Out of memory for the log line: the behaviour is still disabled below.
    }
    // This also ends the recursion: if the Disabled call below throws, HookFailed is entered again
    // and returns here.
    if (!behaviour.m_enabled)
        return; // already disabled: by an earlier failure, or it is being switched off
    behaviour.m_enabled = false;
    StopSequences(&behaviour, nullptr);
    // A behaviour that failed in Created was not active yet and gets no Disabled. For a destroyed
    // one, FlushDestroyed makes the call.
    if (behaviour.m_active && !behaviour.m_destroyed) {
        behaviour.m_active = false;
        GuardHook(behaviour, "Disabled", [&behaviour] { behaviour.Disabled(); });
    }
}

// --- objects ----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    // Objects and behaviours draw from the same counter, so a single number can mark where a build
    // scope began.
    raw->m_order = m_nextOrder++;
    m_objects.push_back(std::move(object));
    if (parent)
        raw->SetParent(parent);
    return raw;
}

void Engine::RegisterBehaviour(Behaviour* behaviour) {
    behaviour->m_order = m_nextOrder++;
    behaviour->m_createdFrame = m_time.frameCount;
    m_behaviours.push_back(behaviour);
    if (behaviour->m_object->m_destroyed) {
        // Added to an object on its way out: it goes with it, never created.
        behaviour->m_destroyed = true;
        // Makes sure a flush picks it up. If one is already notifying, its loop reaches the
        // appended entry too.
        m_hasDestroyed = true;
        return;
    }
    // Inside a build scope nothing happens yet; CloseBuildScope finds the behaviour by its order
    // number.
    if (m_buildDepth == 0)
        RefreshBehaviour(behaviour);
}

// Brings m_active in line with the enabled flag and the object's state, calling the hooks for the
// change. Calling it when nothing changed is harmless, which the callers rely on.
void Engine::RefreshBehaviour(Behaviour* b) {
    // Only behaviours made since the scope opened wait; an older one passed in here is switched at
    // once.
    if (m_buildDepth > 0 && b->m_order >= m_buildStartOrder)
        return; // the build scope activates it when it closes
    if (b->m_destroyed)
        return; // its removal at the end of the frame runs Disabled and Destroyed
    const bool shouldBeActive = b->m_enabled && b->m_object->ActiveInHierarchy();
    if (shouldBeActive == b->m_active)
        return;
    if (shouldBeActive) {
        if (!b->m_created) {
            // Set before the hook, so a refresh triggered from inside Created does not call
            // Created again.
            b->m_created = true;
            GuardHook(*b, "Created", [b] { b->Created(); });
            // Created may have deactivated or destroyed the object or the behaviour itself, or moved
            // its object, which has already run this refresh (and Enabled) from inside Created.
            if (b->m_destroyed || !b->m_enabled || !b->m_object->ActiveInHierarchy()) {
                // Created may have started sequences while m_active was still false. A later
                // switch to inactive would see no change and return early, so they have to be
                // stopped here.
                StopSequences(b, nullptr);
                return;
            }
            if (b->m_active)
                return;
        }
        b->m_active = true;
        GuardHook(*b, "Enabled", [b] { b->Enabled(); });
    } else {
        b->m_active = false;
        // Sequences are stopped first, so one started earlier cannot outlive the active state even
        // if Disabled throws.
        StopSequences(b, nullptr);
        GuardHook(*b, "Disabled", [b] { b->Disabled(); });
    }
}

// Refreshes an object's own behaviours before those of its children. In a build scope the object
// is only noted, and CloseBuildScope repeats the call.
void Engine::RefreshSubtree(GameObject* object) {
    if (m_buildDepth > 0) {
        m_buildActivations.push_back(object);
        return;
    }
    for (size_t i = 0; i < object->m_behaviours.size(); ++i)
        RefreshBehaviour(object->m_behaviours[i].get());
    for (size_t i = 0; i < object->m_children.size(); ++i)
        RefreshSubtree(object->m_children[i]);
}

// Scopes nest, and only the outermost one sets the start and triggers the hooks. If m_nextOrder is
// 41 when it opens, behaviours numbered 41 and up wait for its end.
Engine::BuildScope::BuildScope(Engine& engine) : m_engine(engine) {
    if (m_engine.m_buildDepth++ == 0)
        m_engine.m_buildStartOrder = m_engine.m_nextOrder;
}
Engine::BuildScope::~BuildScope() {
    // The depth drops to 0 before the call, otherwise RefreshBehaviour would keep putting off the
    // new behaviours.
    if (--m_engine.m_buildDepth == 0)
        m_engine.CloseBuildScope();
}

void Engine::CloseBuildScope() {
    // Copied because hooks run below may open scopes of their own and overwrite the member.
    // Behaviours those scopes have already activated are met again in this loop, where the refresh
    // changes nothing.
    const unsigned long long start = m_buildStartOrder;
    m_buildStartOrder = 0;
    // Behaviours built in the scope, in build order.
    for (size_t i = 0; i < m_behaviours.size(); ++i)
        if (m_behaviours[i]->m_order >= start)
            RefreshBehaviour(m_behaviours[i]);
    std::vector<GameObject*> changed;
    // Taking the list over leaves an empty one for scopes opened by the hooks, so the loop below
    // does not walk a vector that is growing.
    changed.swap(m_buildActivations);
    for (GameObject* object : changed)
        if (!object->m_destroyed)
            RefreshSubtree(object);
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->m_destroyed)
        return;
    MarkDestroyed(object);
}

// Flags an object, its behaviours and its descendants without calling hooks or freeing memory.
// That lets callers iterate over m_objects meanwhile, and lets a running sequence destroy its own
// object.
void Engine::MarkDestroyed(GameObject* object) {
    object->m_destroyed = true;
    m_hasDestroyed = true;
    for (auto& b : object->m_behaviours) {
        b->m_destroyed = true;
        StopSequences(b.get(), nullptr);
    }
    for (GameObject* child : object->m_children)
        if (!child->m_destroyed)
            MarkDestroyed(child);
}

void Engine::FlushDestroyed() {
    if (!m_hasDestroyed)
        return;
    // Hooks first, all of them, then removal: a Destroyed hook may destroy further objects (anywhere
    // in the list), and none may be freed before its own hooks ran.
    bool notified = true;
    // Repeats until a pass finds nobody left to notify. If a hook destroys something earlier in
    // the list, the next pass catches it, and m_destroyNotified keeps the hooks to one round per
    // behaviour.
    while (notified) {
        notified = false;
        for (size_t i = 0; i < m_behaviours.size(); ++i) {
            Behaviour* b = m_behaviours[i];
            if (!b->m_destroyed || b->m_destroyNotified)
                continue;
            b->m_destroyNotified = true;
            notified = true;
            if (b->m_active) {
                b->m_active = false;
                GuardHook(*b, "Disabled", [b] { b->Disabled(); });
            }
            // A behaviour whose Created never ran, such as one on an object that was inactive
            // throughout, gets no Destroyed either.
            if (b->m_created)
                GuardHook(*b, "Destroyed", [b] { b->Destroyed(); });
        }
    }
    m_hasDestroyed = false;
    // Registered instances are forgotten before their memory goes, so no slot is left pointing at
    // a freed behaviour.
    for (SingletonEntry& entry : m_singletons)
        if (entry.instance && entry.instance->m_destroyed)
            entry.instance = nullptr;
    // The order matters: this test reads each sequence's owner and the next one reads each
    // behaviour, and both are owned by the objects, which are therefore erased last.
    m_sequences.erase(
        std::remove_if(m_sequences.begin(), m_sequences.end(),
                       [](const std::unique_ptr<SequenceSlot>& s) { return s->owner->m_destroyed; }),
        m_sequences.end());
    m_behaviours.erase(
        std::remove_if(m_behaviours.begin(), m_behaviours.end(), [](Behaviour* b) { return b->m_destroyed; }),
        m_behaviours.end());
    for (auto& object : m_objects) {
        if (!object->m_destroyed)
            continue;
        GameObject* parent = object->m_parent;
        // Only a surviving parent needs its child list cleaned. This runs before the erase below,
        // while the parent pointers can still be followed.
        if (parent && !parent->m_destroyed) {
            auto& siblings = parent->m_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), object.get()), siblings.end());
        }
    }
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [](const std::unique_ptr<GameObject>& o) { return o->m_destroyed; }),
                    m_objects.end());
}

// Marks the root, since a scene load looks at the flag of roots alone; the whole tree therefore
// survives. The object must not be null.
void Engine::DontDestroyOnLoad(GameObject* object) {
    while (object->m_parent)
        object = object->m_parent;
    object->m_survivesLoad = true;
}

// Destroyed objects stay listed until the flush, so the searches here filter them out.
GameObject* Engine::Find(const std::string& name) const {
    for (const auto& object : m_objects)
        if (!object->m_destroyed && object->m_name == name && object->ActiveInHierarchy())
            return object.get();
    return nullptr;
}

GameObject* Engine::FindIncludingInactive(const std::string& name) const {
    for (const auto& object : m_objects)
        if (!object->m_destroyed && object->m_name == name)
            return object.get();
    return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : m_objects)
        if (!object->m_destroyed && !object->m_parent)
            roots.push_back(object.get());
    return roots;
}

GameObject* Engine::Instantiate(const std::string& templatePath, GameObject* parent) {
    const Resources::TemplateBuilder* builder = m_resources.FindTemplate(templatePath);
    if (!builder) {
        m_log.Write("missing template: " + templatePath);
        return nullptr;
    }
    // The scope closes after the builder has returned, so the hooks have run when the caller gets
    // the object, unless an outer scope is still open.
    BuildScope scope(*this);
    return (*builder)(*this, parent);
}

// --- scenes -----------------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) {
    m_scenes[buildIndex] = std::move(builder);
}

std::vector<int> Engine::SceneIndices() const {
    std::vector<int> indices;
    for (const auto& [index, builder] : m_scenes)
        indices.push_back(index);
    return indices;
}

void Engine::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        m_log.Write("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // A later request in the same frame replaces an earlier one: asking for 2 and then 3 loads
    // only 3. Indices start at 0, as a negative value means that nothing is pending.
    m_pendingScene = buildIndex;
}

void Engine::SetPhysicsFactory(PhysicsFactory factory) {
    m_physicsFactory = std::move(factory);
    // An empty factory removes the physics world, and the frame loop then skips the physics step
    // and its events.
    m_physics = m_physicsFactory ? m_physicsFactory(*this) : nullptr;
}

void Engine::DoSceneLoad(int buildIndex) {
    auto it = m_scenes.find(buildIndex);
    if (it == m_scenes.end()) {
        m_log.Write("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Destroyed hooks of the old scene may make objects; those belong to the old scene too (a few
    // rounds, as at the engine's end).
    for (int round = 0; round < 4; ++round) {
        // For example, round one destroys the old scene, a Destroyed hook makes an object, round
        // two destroys that, and round three marks nothing and ends the loop.
        bool marked = false;
        for (auto& object : m_objects)
            if (!object->m_destroyed && !object->m_parent && !object->m_survivesLoad) {
                MarkDestroyed(object.get());
                marked = true;
            }
        FlushDestroyed();
        if (!marked)
            break;
    }
    if (m_physicsFactory) {
        // The old world is released first, so the two never exist side by side.
        m_physics.reset();
        m_physics = m_physicsFactory(*this);
    }
    // Time left over from the old scene must not cause a step in the new one.
    m_physicsAccumulator = 0.0;
    m_activeScene = buildIndex;
    // Counted before the builder runs, so answers cached by AnswerOncePerFrame for the old scene
    // are worked out again even within this frame.
    ++m_sceneLoads;
    BuildScope scope(*this);
    it->second(*this);
}

// --- sequences --------------------------------------------------------------------------------

void Sequence::promise_type::unhandled_exception() {
    // Passes the exception out of handle.resume() to the GuardHook call in ResumeSlot, which logs
    // it and disables the owner.
    throw;
}

// Each overload turns a co_await into a record in the promise that WaitIsOver reads later.
// Starting from an empty record drops what the previous wait left, such as its condition. At time
// 10.0 a wait of 0.5 ends at 10.5, which takes a full real second at time scale 0.5.
Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(WaitSeconds w) {
    wait = {};
    wait.kind = SequenceWait::Kind::ScaledSeconds;
    wait.until = engine->time().time + w.seconds;
    wait.setOnFrame = engine->time().frameCount;
    return {};
}
// Measured on the unscaled clock, so this wait also ends while the time scale is 0.
Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(WaitUnscaledSeconds w) {
    wait = {};
    wait.kind = SequenceWait::Kind::UnscaledSeconds;
    wait.until = engine->time().unscaledTime + w.seconds;
    wait.setOnFrame = engine->time().frameCount;
    return {};
}
Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(WaitFrames w) {
    wait = {};
    wait.kind = SequenceWait::Kind::Frames;
    // Zero and negative counts wait one frame. In frame 100, a wait of 3 ends in frame 103.
    wait.untilFrame = engine->time().frameCount + std::max(1, w.frames);
    wait.setOnFrame = engine->time().frameCount;
    return {};
}
Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = SequenceWait::Kind::Until;
    wait.condition = std::move(w.condition);
    wait.setOnFrame = engine->time().frameCount;
    return {};
}

bool Engine::WaitIsOver(const SequenceWait& wait) const {
    // A sequence started from EveryFrame is visited by ResumeSequences in the same frame; this
    // test holds it until the next one.
    if (wait.setOnFrame >= m_time.frameCount)
        return false;
    constexpr double kTolerance = 1e-6; // seconds; sums of frame times drift in the last bits
    switch (wait.kind) {
    case SequenceWait::Kind::None:
        return true;
    case SequenceWait::Kind::ScaledSeconds:
        return m_time.time + kTolerance >= wait.until;
    case SequenceWait::Kind::UnscaledSeconds:
        return m_time.unscaledTime + kTolerance >= wait.until;
    case SequenceWait::Kind::Frames:
        return m_time.frameCount >= wait.untilFrame;
    case SequenceWait::Kind::Until:
        // An empty condition counts as met, as calling an empty std::function would throw.
        return !wait.condition || wait.condition();
    }
    return true;
}

// Runs the body up to its first wait before returning, so its opening part takes effect within the
// caller's own call.
void Engine::StartSequence(Behaviour* owner, const std::string& name, Sequence sequence) {
    if (!sequence.Valid())
        return;
    // Tests the enabled flag and the object, not m_active, so that Created can start sequences
    // although the behaviour is not active until that hook returns.
    if (owner->m_destroyed || !owner->m_enabled || !owner->m_object->ActiveInHierarchy()) {
        m_log.Write("sequence " + name + " not started: its behaviour is inactive");
        return;
    }
    auto slot = std::make_unique<SequenceSlot>();
    slot->owner = owner;
    slot->name = name;
    slot->sequence = std::move(sequence);
    SequenceSlot* raw = slot.get();
    m_sequences.push_back(std::move(slot));
    // The waits read the time through this pointer, so it must be set before the first resume.
    raw->sequence.handle().promise().engine = this;
    ResumeSlot(*raw);
}

void Engine::ResumeSlot(SequenceSlot& slot) {
    auto handle = slot.sequence.handle();
    slot.running = true;
    const bool ranThrough = GuardHook(
        *slot.owner, "sequence", [&handle] { handle.resume(); }, slot.name.c_str());
    slot.running = false;
    // A body that threw is finished as well. stopped is never reset here, so a sequence that
    // stopped itself while running stays stopped.
    if (!ranThrough || handle.done())
        slot.stopped = true;
}

// Stops the owner's sequences of that name, or all of them when name is null. Only flags are set,
// so a running body may call it and loops over m_sequences stay valid.
void Engine::StopSequences(Behaviour* owner, const std::string* name) {
    for (auto& slot : m_sequences)
        if (slot->owner == owner && (!name || slot->name == *name))
            slot->stopped = true;
}

bool Engine::IsSequenceRunning(const Behaviour* owner, const std::string& name) const {
    for (const auto& slot : m_sequences)
        if (slot->owner == owner && slot->name == name && !slot->stopped)
            return true;
    return false;
}

void Engine::ResumeSequences() {
    // The count is fixed up front: sequences started by a resumed one have already run to their
    // first wait and are left for the next frame.
    const size_t count = m_sequences.size();
    for (size_t i = 0; i < count && i < m_sequences.size(); ++i) {
        SequenceSlot* slot = m_sequences[i].get();
        if (slot->stopped || slot->running)
            continue;
        if (WaitIsOver(slot->sequence.handle().promise().wait))
            ResumeSlot(*slot);
    }
    // A coroutine may only be destroyed while suspended, so a slot that is still running is kept.
    m_sequences.erase(
        std::remove_if(m_sequences.begin(), m_sequences.end(),
                       [](const std::unique_ptr<SequenceSlot>& s) { return s->stopped && !s->running; }),
        m_sequences.end());
}

} // namespace dk
