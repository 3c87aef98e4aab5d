#pragma once

// Small helpers shared by the engine tests: a journal of hook calls, a recording behaviour, a fake
// physics world and a temporary folder.

#include "platform/engine/Engine.h"

#include <filesystem>
#include <stdlib.h> // mkdtemp
#include <functional>
#include <string>
#include <vector>

namespace enginetest {

// What happened, in order: "name.Hook" entries and "|N" frame markers.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Writes each hook call to the journal; optional actions run inside the hooks.
class Recorder : public dk::Behaviour {
public:
    Recorder(Journal& journal, std::string name, bool recordPhysics = false)
        : m_journal(journal), m_name(std::move(name)), m_recordPhysics(recordPhysics) {}

    std::function<void(Recorder&)> onCreated;
    std::function<void(Recorder&)> onFirstFrame;
    std::function<void(Recorder&)> onEveryFrame;
    std::function<void(Recorder&)> onDestroyed;
    void Note(const std::string& what) { m_journal.Add(m_name + "." + what); }

    void Created() override {
        Note("Created");
        if (onCreated)
            onCreated(*this);
    }
    void Enabled() override { Note("Enabled"); }
    void Disabled() override { Note("Disabled"); }
    void FirstFrame() override {
        Note("FirstFrame");
        if (onFirstFrame)
            onFirstFrame(*this);
    }
    void PhysicsStep() override {
        if (m_recordPhysics)
            Note("PhysicsStep");
    }
    void EveryFrame() override {
        Note("EveryFrame");
        if (onEveryFrame)
            onEveryFrame(*this);
    }
    void Destroyed() override {
        Note("Destroyed");
        if (onDestroyed)
            onDestroyed(*this);
    }

private:
    Journal& m_journal;
    std::string m_name;
    bool m_recordPhysics;
};

// A physics world that only records its steps.
class FakePhysics : public dk::PhysicsServer {
public:
    explicit FakePhysics(Journal* journal) : m_journal(journal) {}
    void Step(float dt) override {
        ++steps;
        lastDt = dt;
        if (m_journal)
            m_journal->Add("physics.Step");
    }
    void DispatchEvents() override {
        if (m_journal)
            m_journal->Add("physics.Events");
    }
    int steps = 0;
    float lastDt = 0.0f;

private:
    Journal* m_journal;
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dunkavor-test-XXXXXX").string();
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
}

inline TempFolder::~TempFolder() {
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

} // namespace enginetest
