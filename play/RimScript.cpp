#include "play/RimScript.h"

#include "platform/engine/Engine.h"
#include "play/GoalInCheck.h"
#include "play/MainTexture.h"
#include "play/RimDress.h"
#include "state/hDataManager.h"

#include <array>
#include <cmath>

namespace {
// Kind 3, box path: right, up, left, down.
constexpr std::array<glm::vec2, 4> kBoxPath{{{2.0f, 0.0f}, {0.0f, 2.0f}, {-2.0f, 0.0f}, {0.0f, -2.0f}}};
// Kind 4, phase 2: the two diagonals through the centre, each way (rising 1.5 for every 2 across).
constexpr std::array<glm::vec2, 4> kDiagonals{{{2.0f, 1.5f}, {-2.0f, -1.5f}, {-2.0f, 1.5f}, {2.0f, -1.5f}}};

// Kind 6: the sides of the square by direction (up, down, right, left): each runs along `axis` (0 = x,
// 1 = y) towards the sign of `toward`. At its end the rim turns onto the other axis, back towards the
// world axis: down or left from the plus side of it, up or right from the minus side. A rim standing on
// the world axis counts as on the minus side, except at the end of the run to the left.
struct SquareSide {
    int axis;
    float toward;
    bool zeroCountsAsPlus;
};
constexpr std::array<SquareSide, 4> kSquare{
    {{1, 1.0f, false}, {1, -1.0f, false}, {0, 1.0f, false}, {0, -1.0f, true}}};

// Kind 6: the direction that runs along `axis` towards the sign of `toward`.
int SquareDirection(int axis, float toward) {
    return (axis == 1 ? 0 : 2) + (toward > 0.0f ? 0 : 1);
}

// Kind 5: the point of the circle for direction dir at parameter theta, as (a, h); the rim stands at
// (-a, h) from the circle's centre. Directions 0 and 1 start at the left end, 2 and 3 at the right end;
// 0 and 3 run over the top, 1 and 2 under the bottom.
glm::vec2 CirclePoint(int dir, float theta) {
    const float phi = 1.5f * theta;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    switch (dir) {
    case 0:
        return {RimScript::kSwing * c, s};
    case 1:
        return {RimScript::kSwing * c, -s};
    case 2:
        return {-RimScript::kSwing * c, -s};
    default:
        return {-RimScript::kSwing * c, s};
    }
}
} // namespace

void RimScript::Created() {
    _transform = &transform();
}

void RimScript::FirstFrame() {
    _score = engine().FindObjectOfType<GoalInCheck>();
    StartSequence("startMove", startMove());
    if (_rimCenter)
        saveCenter = _rimCenter->transform().Position();
    if (_backBoard)
        saveBackBoardPos = _backBoard->transform().Position();

    _moveStart = false;
    _moveCount = 0;
    _actionType = 0;
    _randomKind = 0;
    _nextActionReady = false;
    _clockDirection = false;
    _moveDirection = 1;
    const int stageKind = hDataManager::getInstance()->iStageKind;
    _moveKind = stageKind == 0 ? eMoveKind::eMoveKind_6 : static_cast<eMoveKind>(stageKind);
    _saveYisPlus = 0.0f;
    DressRim();
}

dk::Sequence RimScript::startMove() {
    co_await dk::WaitSeconds{kStartDelay};
    _moveStart = true;
}

void RimScript::DressRim() {
    const RimDress* dress = RimDressFor(hDataManager::getInstance()->iRimSizeUP);
    if (!dress)
        return;
    SetMainTexture(gameObject(), std::string(dress->ringPicture));
    _transform->localScale.x += dress->scaleAdd;
    _transform->localScale.y += dress->scaleAdd;
}

void RimScript::EveryFrame() {
    if (hDataManager::getInstance()->fLeftTime <= 0.0f)
        return; // time is up: the rim freezes where it is
    if (!_score)
        return;
    WatchThresholds(_score->Score);
    if (!_moveStart || !_rimCenter)
        return;
    saveCenter = _rimCenter->transform().Position();
    // The pattern of each kind; phase 0 is the same for all of them.
    using Pattern = void (RimScript::*)();
    static constexpr std::array<Pattern, 6> kPatterns{&RimScript::MoveKind1, &RimScript::MoveKind2,
                                                      &RimScript::MoveKind3, &RimScript::MoveKind4,
                                                      &RimScript::MoveKind5, &RimScript::MoveKind6};
    const int kind = static_cast<int>(_moveKind);
    if (kind < 1 || kind > static_cast<int>(kPatterns.size()))
        return;
    if (_actionType == 0)
        StartOfMovement();
    else
        (this->*kPatterns[static_cast<size_t>(kind - 1)])();
}

void RimScript::WatchThresholds(int score) {
    const int target = hDataManager::getInstance()->iPurposeScore;
    // Single precision, truncated: a target of 30 gives 12, 18 and 24.
    auto threshold = [target](float fraction) {
        return static_cast<int>(static_cast<float>(target) * fraction);
    };
    // One phase at a time: a big jump in score makes the phases follow at their own switching points.
    if (score >= threshold(0.4f) && _actionType == 0)
        _nextActionReady = true;
    if (score >= threshold(0.6f) && _actionType == 1)
        _nextActionReady = true;
    if (score >= threshold(0.8f) && _actionType == 2)
        _nextActionReady = true;
}

// --- the six kinds ----------------------------------------------------------------------------

void RimScript::MoveKind1() {
    CentreRun(); // kind 1 stays in phase 1
}

void RimScript::MoveKind2() {
    switch (_actionType) {
    case 1:
        if (PassedCentreWhenDue()) {
            _moveDirection = Draw(0, 1);
            EnterPhase(2);
        }
        break;
    case 2:
        VerticalStep();
        if (VerticalSnap(true) && _nextActionReady) {
            _moveDirection = Draw(0, 1);
            EnterPhase(3);
            _randomKind = Draw(0, 1);
        }
        break;
    case 3:
        if (_randomKind == 1) {
            VerticalStep();
            VerticalSnap(true);
        } else if (_randomKind == 0) {
            HorizontalStep();
            CenterSnap(true);
        } else {
            break;
        }
        // The count carries the snaps of phases 1 and 2, so the first switch can come at once.
        if (RoundDone()) {
            _moveDirection = Draw(0, 1);
            _randomKind = Draw(0, 1);
        }
        break;
    default:
        break;
    }
}

void RimScript::MoveKind3() {
    switch (_actionType) {
    case 1:
        if (PassedCentreWhenDue()) {
            do
                _moveDirection = Draw(0, 2); // right or left along the centre line
            while (_moveDirection == 1);
            EnterPhase(2);
        }
        break;
    case 2:
        if (BoxPathStep() && _nextActionReady) {
            EnterPhase(3);
            _randomKind = Draw(0, 1);
        }
        break;
    case 3:
        if (_randomKind == 1) {
            if (BoxPathStep()) {
                ++_moveCount;
                if (RoundDone()) {
                    _randomKind = Draw(0, 1);
                    if (_randomKind == 0)
                        _moveDirection = _clockDirection ? 0 : 1;
                }
            }
        } else if (_randomKind == 0) {
            // Along the current height; the side last reached decides the turning sense of a box path.
            const End end = HorizontalStep();
            if (end != End::None)
                ++_moveCount;
            if (RoundDone()) {
                _randomKind = Draw(0, 1);
                if (_randomKind == 1) {
                    _moveDirection = 1; // up
                    _clockDirection = end == End::Minus;
                }
            }
            CenterSnap(false);
        }
        break;
    default:
        break;
    }
}

bool RimScript::BoxPathStep() {
    Move(kBoxPath[static_cast<size_t>(_moveDirection & 3)] * kBoxSpeed);
    const glm::vec3 p = Position();
    const glm::vec3& c = saveCenter;
    if (p.x >= c.x + kSwing && _moveDirection == 0)
        _moveDirection = 3;
    else if (p.x <= c.x - kSwing && _moveDirection == 2)
        _moveDirection = 3;

    if (p.y >= c.y + kBoxTop) {
        if (_moveDirection == 1)
            _moveDirection = _clockDirection ? 0 : 2;
    } else if (p.y <= c.y && _moveDirection == 3) {
        _moveDirection = 1;
        _clockDirection = !_clockDirection;
        return true;
    }
    return false;
}

void RimScript::MoveKind4() {
    switch (_actionType) {
    case 1:
        if (PassedCentreWhenDue()) {
            _moveCount = 0;
            _moveDirection = Draw(0, 3);
            EnterPhase(2);
        }
        break;
    case 2:
        if (DiagonalStep(static_cast<size_t>(_moveDirection & 3)))
            _moveDirection ^= 1;
        if (CenterSnap(true)) {
            if (RoundDone()) {
                const int old = _moveDirection;
                do
                    _moveDirection = Draw(0, 3);
                while (_moveDirection == old);
            }
            if (_nextActionReady) {
                _moveCount = 0;
                _randomKind = Draw(0, 2);
                EnterPhase(3);
            }
        }
        break;
    case 3:
        // Sub-pattern 0 runs side to side; 1 and 2 run back and forth along one diagonal each (the first
        // two and the last two of kDiagonals), on which a direction other than 0 or 1 stands still.
        if (_randomKind == 0) {
            HorizontalStep();
        } else if (_randomKind == 1 || _randomKind == 2) {
            if ((_moveDirection == 0 || _moveDirection == 1) &&
                DiagonalStep(static_cast<size_t>(2 * (_randomKind - 1) + _moveDirection)))
                _moveDirection ^= 1;
        } else {
            break;
        }
        // A rim standing still at the centre is snapped and counted every frame, so it soon draws anew.
        CenterSnap(true);
        if (RoundDone()) {
            _randomKind = Draw(0, 2);
            if (_randomKind == 1 || _randomKind == 2)
                _moveDirection = Draw(0, 1);
        }
        break;
    default:
        break;
    }
}

bool RimScript::DiagonalStep(size_t diagonal) {
    const glm::vec2 perSecond = kDiagonals[diagonal];
    Move(perSecond);
    return Beyond(0, perSecond.x, kSwing);
}

void RimScript::MoveKind5() {
    switch (_actionType) {
    case 1: {
        const End end = CentreRun();
        if (end != End::None && _nextActionReady)
            LeaveCentreRun(DrawSemicircle(end == End::Plus));
        break;
    }
    case 2:
        CircleStep(glm::vec3(0.0f), false);
        break;
    case 3:
        if (_moveDirection >= 0 && _moveDirection <= 3)
            CircleStep(saveCenter, true);
        else if (_moveDirection == 4 || _moveDirection == 5)
            StraightRunStep();
        break;
    default:
        break;
    }
}

void RimScript::CircleStep(const glm::vec3& origin, bool phase3) {
    const glm::vec2 placed = CirclePoint(_moveDirection, _testAngle);
    _transform->SetPosition({origin.x - placed.x, origin.y + placed.y, origin.z});
    // Once per frame, not scaled by the frame time. A rim speed of 0 holds the circle still instead of
    // sending the rim to infinity.
    if (Speed() > 0.0f)
        _testAngle += kCircleStep / Speed() * dk::ReferenceFrames(engine().time().deltaTime);

    // The crossing is judged where the circle goes next, so a circle started under the bottom counts
    // its start as a crossing while the last counted height was not below the centre.
    const glm::vec2 next = CirclePoint(_moveDirection, _testAngle);
    const float h = next.y;
    const bool crossed = (_saveYisPlus >= 0.0f && h < 0.0f) || (_saveYisPlus < 0.0f && h > 0.0f);
    if (!crossed)
        return;
    if (next.x < -0.5f)
        CircleCrossed(phase3, h, true);
    else if (next.x > 0.5f)
        CircleCrossed(phase3, h, false);
}

void RimScript::CircleCrossed(bool phase3, float h, bool atRight) {
    const float now = static_cast<float>(engine().time().time);
    ++_moveCount;
    if (!RoundDone()) {
        _saveYisPlus = h;
    } else {
        _testAngle = 0.0f;
        _saveTime = now;
        const int old = _moveDirection;
        _moveDirection = phase3 ? DrawFromEnd(atRight) : DrawSemicircle(atRight);
        if (_moveDirection == old)
            _saveYisPlus = h;
    }
    if (!phase3 && _nextActionReady) {
        _moveCount = 0;
        _moveDirection = DrawFromEnd(atRight);
        _saveTime = now;
        _testAngle = 0.0f;
        EnterPhase(3);
    }
}

void RimScript::StraightRunStep() {
    Move({_moveDirection == 4 ? -2.0f : 2.0f, 0.0f});
    const bool atRight = Beyond(0, 1.0f, kSwing);
    if (!atRight && !Beyond(0, -1.0f, kSwing))
        return;
    _moveDirection = atRight ? 4 : 5; // back the other way
    ++_moveCount;
    if (RoundDone()) {
        _saveTime = static_cast<float>(engine().time().time);
        _moveDirection = DrawFromEnd(atRight);
    }
    if (_moveDirection == 4 || _moveDirection == 5)
        _saveYisPlus = 0.0f; // still running straight: a later semicircle starts counting afresh
}

int RimScript::DrawSemicircle(bool atRight) {
    return atRight ? Draw(2, 3) : Draw(0, 1);
}

int RimScript::DrawFromEnd(bool atRight) {
    if (atRight)
        return Draw(2, 4);
    int dir = 0;
    do
        dir = Draw(0, 5);
    while (dir >= 2 && dir <= 4);
    return dir;
}

void RimScript::MoveKind6() {
    switch (_actionType) {
    case 1: {
        const End end = CentreRun();
        if (end != End::None && _nextActionReady)
            LeaveCentreRun(Draw(0, 1));
        break;
    }
    case 2:
        if (_moveDirection >= 0 && _moveDirection <= 3)
            SquareStep();
        break;
    default:
        break;
    }
}

void RimScript::SquareStep() {
    const SquareSide& side = kSquare[static_cast<size_t>(_moveDirection)];
    glm::vec2 perSecond{0.0f};
    perSecond[side.axis] = 2.0f * side.toward;
    Move(perSecond);
    if (!Beyond(side.axis, side.toward, kSwing))
        return;
    // The test against 0 is on the world axis.
    const int across = 1 - side.axis;
    const float offAxis = Position()[across];
    const bool plusSide = offAxis > 0.0f || (offAxis == 0.0f && side.zeroCountsAsPlus);
    _moveDirection = SquareDirection(across, plusSide ? -1.0f : 1.0f);
}

// --- building blocks ----------------------------------------------------------------------------

void RimScript::StartOfMovement() {
    if (!_nextActionReady)
        return;
    _moveDirection = Draw(0, 1);
    EnterPhase(1);
}

void RimScript::EnterPhase(int phase) {
    _nextActionReady = false;
    _actionType = phase;
}

bool RimScript::PassedCentreWhenDue() {
    HorizontalStep();
    return CenterSnap(true) && _nextActionReady;
}

RimScript::End RimScript::CentreRun() {
    const End end = HorizontalStep();
    CenterSnap(false);
    return end;
}

void RimScript::LeaveCentreRun(int direction) {
    _moveCount = 0;
    _moveDirection = direction;
    _saveTime = Dt();
    EnterPhase(2);
}

bool RimScript::RoundDone() {
    if (_moveCount < 3)
        return false;
    _moveCount = 0;
    return true;
}

RimScript::End RimScript::SwingStep(int axis, float reach, float perSecond) {
    glm::vec2 velocity{0.0f};
    velocity[axis] = _moveDirection == 0 ? perSecond : -perSecond;
    Move(velocity);
    if (Beyond(axis, 1.0f, reach)) {
        _moveDirection = 1;
        return End::Plus;
    }
    if (Beyond(axis, -1.0f, reach)) {
        _moveDirection = 0;
        return End::Minus;
    }
    return End::None;
}

bool RimScript::Beyond(int axis, float toward, float reach) const {
    const float p = Position()[axis];
    const float c = saveCenter[axis];
    return toward > 0.0f ? p >= c + reach : toward < 0.0f && p <= c - reach;
}

bool RimScript::Snap(int axis, float window, bool counted) {
    const float p = Position()[axis];
    const float c = saveCenter[axis];
    if (p < c - window || p > c + window)
        return false;
    _transform->SetPosition(saveCenter);
    if (counted)
        ++_moveCount;
    return true;
}

void RimScript::Move(const glm::vec2& perSecond) {
    const float scale = Dt() * Speed();
    _transform->Translate(glm::vec3(perSecond.x * scale, perSecond.y * scale, 0.0f), dk::Space::World);
}

int RimScript::Draw(int lowest, int highest) {
    return engine().random().Range(lowest, highest + 1);
}

float RimScript::Speed() const {
    return hDataManager::getInstance()->fRimSpeed;
}

float RimScript::Dt() const {
    return engine().time().deltaTime;
}

glm::vec3 RimScript::Position() const {
    return _transform->Position();
}
