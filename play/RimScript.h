#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"
#include "play/eMoveKind.h"

#include <cstddef>
#include <glm/glm.hpp>

class GoalInCheck;

namespace dk {
class GameObject;
class Transform;
} // namespace dk

// Moves the single-player hoop in the stage's pattern. Still for 3 seconds after the level starts,
// then each threshold of the run's score (40, 60 and 80 percent of the level's target) makes the
// pattern more involved at its next switching point. Stops when the level clock runs out.
//
// All movement is a world-space translation measured from the centre marker, which is re-read every
// frame. Two patterns use the world axes instead: the semicircles of kind 5 in phase 2 run around the
// world origin and the square of kind 6 turns on the world axes, so the centre marker belongs at the
// world origin.
class RimScript : public dk::Behaviour {
public:
    static constexpr float kStartDelay = 3.0f;   // seconds of scaled game time before the rim moves
    static constexpr float kSwing = 1.2f;        // world units either side of the centre
    static constexpr float kRise = 0.6f;         // kind 2: world units above and below the centre
    static constexpr float kBoxTop = 1.0f;       // kind 3: height of the box path above the centre
    static constexpr float kBoxSpeed = 0.917f;   // kind 3: speed factor of the box path
    static constexpr float kSnapX = 0.01f;       // centre snap window, world units either side
    static constexpr float kSnapY = 0.005f;      // vertical centre snap window
    static constexpr float kCircleStep = 0.004f; // kind 5: radians per 1/60 s (scaled) at S = 1

private:
    GoalInCheck* _score = nullptr;
    eMoveKind _moveKind = eMoveKind::eMoveKind_None;
    bool _moveStart = false;
    int _moveCount = 0;
    dk::Transform* _transform = nullptr;
    int _actionType = 0; // phase 0..3
    glm::vec3 saveCenter{0.0f};
    glm::vec3 saveBackBoardPos{0.0f};
    int _moveDirection = 1;
    int _moveDirectionZ = 0;
    int _randomKind = 0; // sub-pattern of phase 3
    bool _clockDirection = false;

public:
    dk::GameObject* _rimCenter = nullptr;
    dk::GameObject* _backBoard = nullptr;
    bool _nextActionReady = false;

private:
    float _saveTime = 0.0f;
    float _saveYisPlus = 0.0f;
    float _testAngle = 0.0f; // radians

public:
    void Created() override;
    void FirstFrame() override;
    void EveryFrame() override;

    // Read-outs for tests and the console's tuning scripts.
    eMoveKind MoveKind() const { return _moveKind; }
    bool MoveStarted() const { return _moveStart; }
    int Phase() const { return _actionType; }
    int Direction() const { return _moveDirection; }
    int SubPattern() const { return _randomKind; }
    int MoveCount() const { return _moveCount; }

private:
    // The end of a back-and-forth run a frame reached: on the plus side of the centre (right, top), on
    // the minus side (left, bottom), or neither.
    enum class End { None, Plus, Minus };

    dk::Sequence startMove();
    void DressRim();
    void WatchThresholds(int score);

    void MoveKind1();
    void MoveKind2();
    void MoveKind3();
    void MoveKind4();
    void MoveKind5();
    void MoveKind6();

    // Kind 3: the box path; returns true at the bottom turn (y at the centre height, going down).
    bool BoxPathStep();
    // Kind 4: one frame along kDiagonals[diagonal]; true when it reached the end it runs towards.
    bool DiagonalStep(size_t diagonal);
    // Kind 5: the circle placed around `origin`, then the crossing rules of phase 2 or 3.
    void CircleStep(const glm::vec3& origin, bool phase3);
    void CircleCrossed(bool phase3, float h, bool atRight);
    void StraightRunStep();
    // A semicircle from that end: 2 or 3 at the right, 0 or 1 at the left.
    int DrawSemicircle(bool atRight);
    // A semicircle or the straight run from that end: 2 to 4 at the right, 0, 1 or 5 at the left.
    int DrawFromEnd(bool atRight);
    // Kind 6: one frame along the current side of the square, turning at its end.
    void SquareStep();

    // Building blocks.
    void StartOfMovement(); // phase 0: waits for the first threshold, then phase 1
    void EnterPhase(int phase);
    // Phase 1, the run through the centre: kinds 2 to 4 leave it at the centre, once due; kinds 5 and 6 at
    // an end (LeaveCentreRun); kind 1 never does.
    bool PassedCentreWhenDue();
    End CentreRun();
    void LeaveCentreRun(int direction);
    bool RoundDone(); // the count has reached 3: resets it
    End HorizontalStep() { return SwingStep(0, kSwing, 2.0f); }
    void VerticalStep() { SwingStep(1, kRise, 1.0f); }
    // One frame of a run along world axis `axis` (0 = x, 1 = y) at `perSecond`, towards plus in direction
    // 0, towards minus otherwise, turning at `reach` either side of the centre.
    End SwingStep(int axis, float reach, float perSecond);
    // Whether the rim stands at or beyond `reach` from the centre along `axis`, on the side of the sign
    // of `toward`.
    bool Beyond(int axis, float toward, float reach) const;
    bool CenterSnap(bool counted) { return Snap(0, kSnapX, counted); }
    bool VerticalSnap(bool counted) { return Snap(1, kSnapY, counted); }
    // Within `window` of the centre along `axis`: puts the rim on the centre, counts it if asked.
    bool Snap(int axis, float window, bool counted);
    void Move(const glm::vec2& perSecond); // world x, y; multiplied by the frame time and S
    int Draw(int lowest, int highest);     // inclusive
    float Speed() const;
    float Dt() const;
    glm::vec3 Position() const;
};
