#pragma once

#include "platform/engine/Behaviour.h"

#include <memory>

class ScoreBoard;

namespace dk {
class AudioSource;
class GameObject;
struct AudioClip;
} // namespace dk

// The hoop's lower trigger and the scene's score keeper. A ball that entered the upper trigger and
// then enters this one is a goal: the ball is asked for its points (3 for a clean shot, else 2),
// which it hands to AddScore.
class GoalInCheck : public dk::Behaviour {
private:
    dk::Collider* expectedCollider = nullptr; // the ball that entered the upper trigger last; only compared

public:
    std::shared_ptr<const dk::AudioClip> _3pointSound; // scene data; not played
    std::shared_ptr<const dk::AudioClip> _2pointSound; // scene data; played on a two-point goal
    std::shared_ptr<const dk::AudioClip> _3pointEffectSound; // "Audio/5", played on a three-point goal

private:
    dk::AudioSource* Audio = nullptr;

public:
    dk::GameObject* Net = nullptr; // scene data; not used
    int Score = 0;                 // the run's score (single player) or the player's score (versus)

private:
    // The scoreboards of the two scenes, found when created; either may be absent.
    ScoreBoard* SingleScoreboard = nullptr;
    dk::Behaviour* MultiScoreboard = nullptr; // the versus scene's "ScoreBoard_m", found by type name

public:
    void Created() override;
    void TriggerEntered(dk::Collider& other) override;

    void ExpectedCollider(dk::Collider* collider);
    // Adds a goal's points; see the .cpp for the order of its effects.
    void AddScore(int addScore);

    const dk::Collider* Expected() const { return expectedCollider; }

private:
    void PlayGoalSounds(int addScore);
    void ShowGoalOnScoreboard(int addScore);
    void RaiseStageBest();
    void PlayScoreboardSound();
};
