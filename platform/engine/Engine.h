#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace dk {

struct SequenceSlot;

struct EngineConfig {
    // Persistent data and temporary cache folders, created when missing. Left empty, the engine makes
    // a fresh folder under the system's temporary folder and removes it again when it is destroyed,
    // so tests never share files by accident.
    std::string dataDir;
    std::string cacheDir;
    std::string assetsDir = DUNKAVOR_ASSETS_DIR;
    uint32_t seed = 1;
    int screenWidth = 720;
    int screenHeight = 1280;
};

// The engine: owns every scene object, runs the frame loop and holds the platform services.
//
// Frame order, one call of Frame(realDt):
// 1. drain the mailbox;
// 2. sample input (a finger that goes down outside the screen's frame is not reported for that stroke);
// 3. physics: scaled time is accumulated and, while a fixed step fits, PhysicsStep of every active
//    behaviour runs, then one physics step, then contact and trigger events (no steps at time scale 0);
// 4. FirstFrame of behaviours created before this frame that have not had it;
// 5. EveryFrame of active behaviours, in creation order (those created this frame wait a frame);
// 6. timed sequences whose wait is over resume (a wait never ends in the frame it began);
// 7. destroyed objects are removed (Disabled, Destroyed), then a pending scene load happens: every
//    object not marked to survive is destroyed, a fresh physics world is made and the builder runs
//    (Created and Enabled of the new objects run when the builder is done, in build order);
// 8. afterFrame (the front end renders).
//
// Structural change is deferred: Destroy() makes an object and its behaviours inactive at once and
// removes them at step 7 (of the current frame, or of the next one when called between frames), so a
// hook can never pull its own object out from under itself.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this thread: the live one most recently created, framed or made current (when
    // that one is destroyed, the one before it again). Static accessors of game singletons go through
    // it, so each test's engine has its own singletons.
    static Engine* Current();
    void MakeCurrent();

    // One frame of realDt seconds of real time (clamped to [0, Time::kMaxDeltaTime]). Not re-entrant:
    // a call from inside a frame is ignored and logged.
    void Frame(float realDt);

    // --- objects -------------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object); // inactive at once, removed at the end of the frame
    void DontDestroyOnLoad(GameObject* object);
    // First active object with that name, in creation order.
    GameObject* Find(const std::string& name) const;
    // First object with that name, active or not.
    GameObject* FindIncludingInactive(const std::string& name) const;
    // First active behaviour of type T (Behaviour::IsActiveAndEnabled), in creation order.
    template <class T> T* FindObjectOfType() const {
        for (Behaviour* b : m_behaviours)
            if (b->IsActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(b))
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Behaviour* b : m_behaviours)
            if (b->IsActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(b))
                    out.push_back(t);
        return out;
    }
    std::vector<GameObject*> RootObjects() const; // in creation order, destroyed ones left out
    const std::vector<Behaviour*>& AllBehaviours() const { return m_behaviours; }

    // Instantiates a registered template under parent; null (and a log line) when none is registered.
    GameObject* Instantiate(const std::string& templatePath, GameObject* parent = nullptr);

    // Objects built inside a BuildScope get their Created/Enabled calls when the scope closes, in
    // build order, so builders can wire fields first. Scene builders and templates run in one.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& m_engine;
    };

    // --- scenes --------------------------------------------------------------------------------
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(int buildIndex, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return m_scenes.count(buildIndex) != 0; }
    std::vector<int> SceneIndices() const;            // registered build indices, ascending
    void LoadScene(int buildIndex);                   // happens at the end of the current (or next) frame
    int ActiveScene() const { return m_activeScene; } // -1 before the first load
    bool SceneLoadPending() const { return m_pendingScene >= 0; }
    long long SceneLoadCount() const { return m_sceneLoads; }

    // --- singletons ------------------------------------------------------------------------------
    // The registered instance of T, else the first active T found, else a new object named
    // objectName carrying a new T (marked to survive scene loads when survive is set). A new instance
    // is registered before its Created runs (so Created may use the accessor itself) and is made ready
    // at once, even while a scene is being built.
    template <class T> T* Singleton(const std::string& objectName, bool survive) {
        Behaviour*& slot = SingletonSlot(typeid(T)); // stays valid while more slots are added
        if (slot && !slot->m_destroyed)
            return static_cast<T*>(slot);
        if (T* found = FindObjectOfType<T>()) {
            slot = found;
            return found;
        }
        ImmediateBuild immediate(*this);
        GameObject* object = CreateObject(objectName);
        if (survive)
            DontDestroyOnLoad(object);
        object->SetActive(false);
        T* created = object->AddComponent<T>();
        slot = created;
        object->SetActive(true);
        return created;
    }
    template <class T> void RegisterSingleton(T* instance) { SingletonSlot(typeid(T)) = instance; }
    template <class T> T* RegisteredSingleton() const {
        for (const SingletonEntry& entry : m_singletons)
            if (entry.type == typeid(T))
                return entry.instance && !entry.instance->m_destroyed ? static_cast<T*>(entry.instance)
                                                                      : nullptr;
        return nullptr;
    }

    // A yes/no that many behaviours ask each frame, worked out by the first asker and kept to the end
    // of the frame (and of the scene). key tells the questions apart: the address of something of the
    // asker's that lives as long as the program, a constant table say. The first few questions take
    // no allocation at all.
    template <class Compute> bool AnswerOncePerFrame(const void* key, Compute&& compute) {
        FrameAnswer* answer = nullptr;
        for (FrameAnswer& a : m_frameAnswers)
            if (a.key == key)
                answer = &a;
        if (!answer)
            answer = &m_frameAnswers.emplace_back(FrameAnswer{key, -1, -1, false});
        if (answer->frame != m_time.frameCount || answer->sceneLoad != m_sceneLoads) {
            answer->value = compute();
            answer->frame = m_time.frameCount;
            answer->sceneLoad = m_sceneLoads;
        }
        return answer->value;
    }

    // Moves whenever the interactability of buttons may have changed: a canvas group is added,
    // enabled, disabled (destroyed included) or set, or an object moves to another parent. Buttons keep their
    // answer until it moves, instead of walking their ancestors every frame.
    unsigned long long CanvasGroupRevision() const { return m_canvasGroupRevision; }
    void CanvasGroupsChanged() { ++m_canvasGroupRevision; }

    // --- services ------------------------------------------------------------------------------
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Input& input() { return m_input; }
    Random& random() { return m_random; }
    Clock& clock() { return m_clock; }
    Log& log() { return m_log; }
    Settings& settings() { return m_settings; }
    Resources& resources() { return m_resources; }
    Mailbox& mailbox() { return m_mailbox; }
    OperationRegistry& operations() { return m_operations; }
    Screen& screen() { return m_screen; }
    Application& app() { return m_app; }
    const Paths& paths() const { return m_paths; }

    // Physics: the factory makes a fresh world for each scene load (and one now).
    using PhysicsFactory = std::function<std::unique_ptr<PhysicsServer>(Engine&)>;
    void SetPhysicsFactory(PhysicsFactory factory);
    PhysicsServer* physics() const { return m_physics.get(); }

    // Other services (host, audio backend, ad SDK, store ...), one instance per type.
    template <class S> void SetService(std::shared_ptr<S> service) {
        m_services[std::type_index(typeid(S))] = std::move(service);
    }
    template <class S> S* Service() const {
        auto it = m_services.find(std::type_index(typeid(S)));
        return it == m_services.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // Called once per frame after step 7, by front ends that render.
    std::function<void()> afterFrame;

    // --- hook failures ---------------------------------------------------------------------------
    // Runs one hook of a behaviour. An exception out of it stops at this call: it is logged with the
    // behaviour's type, its object and the hook's name, the behaviour is disabled (no more hooks, its
    // sequences stopped) and the caller goes on with the frame. Returns whether the hook ran through.
    // Every hook call of the engine goes through here; the physics world's contact events do too.
    // hookDetail, when given, follows the hook's name in the log line (a sequence's name).
    template <class F>
    bool GuardHook(Behaviour& behaviour, const char* hook, F&& call,
                   const char* hookDetail = nullptr) noexcept {
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            HookFailed(behaviour, hook, hookDetail, e.what());
        } catch (...) {
            HookFailed(behaviour, hook, hookDetail, "an exception of unknown type");
        }
        return false;
    }

private:
    friend class Behaviour;
    friend class GameObject;

    // Lifts an open build scope for a moment: objects made meanwhile get their hooks at once.
    class ImmediateBuild {
    public:
        explicit ImmediateBuild(Engine& engine)
            : m_engine(engine), m_depth(engine.m_buildDepth), m_start(engine.m_buildStartOrder) {
            m_engine.m_buildDepth = 0;
        }
        ~ImmediateBuild() {
            m_engine.m_buildDepth = m_depth;
            m_engine.m_buildStartOrder = m_start;
        }
        ImmediateBuild(const ImmediateBuild&) = delete;
        ImmediateBuild& operator=(const ImmediateBuild&) = delete;

    private:
        Engine& m_engine;
        int m_depth;
        unsigned long long m_start;
    };

    void HookFailed(Behaviour& behaviour, const char* hook, const char* hookDetail,
                    const char* what) noexcept;

    Behaviour*& SingletonSlot(const std::type_info& type);
    void RegisterBehaviour(Behaviour* behaviour);
    void RefreshBehaviour(Behaviour* behaviour);
    void RefreshSubtree(GameObject* object);
    void MarkDestroyed(GameObject* object);
    void FlushDestroyed();
    void DoSceneLoad(int buildIndex);
    void RunPhysicsSteps();
    void ResumeSequences();
    void CloseBuildScope();

    // sequences
    void StartSequence(Behaviour* owner, const std::string& name, Sequence sequence);
    void StopSequences(Behaviour* owner, const std::string* name);
    bool IsSequenceRunning(const Behaviour* owner, const std::string& name) const;
    bool WaitIsOver(const SequenceWait& wait) const;
    void ResumeSlot(SequenceSlot& slot);

    EngineConfig m_config;
    Time m_time;
    Input m_input;
    Random m_random;
    Clock m_clock;
    Log m_log;
    Settings m_settings;
    Paths m_paths;
    Resources m_resources;
    Mailbox m_mailbox;
    OperationRegistry m_operations;
    Screen m_screen;
    Application m_app;

    std::vector<std::unique_ptr<GameObject>> m_objects;     // creation order
    std::vector<Behaviour*> m_behaviours;                   // creation order
    std::vector<std::unique_ptr<SequenceSlot>> m_sequences; // start order
    // Searched in place (a game has a few dozen singletons): an entry is a pointer comparison away, and
    // a deque keeps its entries where they are as it grows, in blocks of many entries.
    struct SingletonEntry {
        std::type_index type;
        Behaviour* instance;
    };
    std::deque<SingletonEntry> m_singletons;
    std::map<std::type_index, std::shared_ptr<void>> m_services;
    std::map<int, SceneBuilder> m_scenes;
    PhysicsFactory m_physicsFactory;
    std::unique_ptr<PhysicsServer> m_physics;

    unsigned long long m_nextOrder = 1;
    int m_buildDepth = 0;
    unsigned long long m_buildStartOrder = 0;
    std::vector<GameObject*> m_buildActivations;
    bool m_hasDestroyed = false;
    double m_physicsAccumulator = 0.0; // seconds of scaled time not yet stepped
    int m_activeScene = -1;
    int m_pendingScene = -1;
    long long m_sceneLoads = 0;
    bool m_inFrame = false;
    struct FrameAnswer {
        const void* key;
        long long frame;
        long long sceneLoad;
        bool value;
    };
    std::vector<FrameAnswer> m_frameAnswers;
    unsigned long long m_canvasGroupRevision = 0;
    std::vector<std::string> m_throwawayFolders; // made for an empty dataDir/cacheDir; removed at the end
};

} // namespace dk
