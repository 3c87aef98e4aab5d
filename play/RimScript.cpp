#include "play/RimScript.h"

#include "play/GoalInCheck.h"
#include "play/MainTexture.h"
#include "play/RimDress.h"
#include "platform/engine/Engine.h"
#include "state/hDataManager.h"

#include <array>
#include <cmath>

namespace {
// Kind 3, box path: right, up, left, down.
constexpr std::array<glm::vec2, 4> kBoxPath{{{2.0f, 0.0f}, {0.0f, 2.0f}, {-2.0f, 0.0f}, {0.0f, -2.0f}}};
// Kind 4, phase 2: the two diagonals through the centre, each way (rising 1.5 for every 2 across).
constexpr std::array<glm::vec2, 4> kDiagonals{{{2.0f, 1.5f}, {-2.0f, -1.5f}, {-2.0f, 1.5f}, {2.0f, -1.5f}}};
// Kind 6: up, down, right, left.
constexpr std::array<glm::vec2, 4> kSquare{{{0.0f, 2.0f}, {0.0f, -2.0f}, {2.0f, 0.0f}, {-2.0f, 0.0f}}};

// Kind 5: the point of the circle for direction dir at parameter theta, as (a, h); the rim stands at
// (-a, h) from the circle's centre. Directions 0 and 1 start at the left end, 2 and 3 at the right end;
// 0 and 3 run over the top, 1 and 2 under the bottom.
glm::vec2 CirclePoint(int dir, float theta) {
    const float phi = 1.5f * theta;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    switch (dir) {
    case 0: return {RimScript::kSwing * c, s};
    case 1: return {RimScript::kSwing * c, -s};
    case 2: return {-RimScript::kSwing * c, -s};
    default: return {-RimScript::kSwing * c, s};
    }
}
} // namespace

void RimScript::Created() { _transform = &transform(); }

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
    switch (_moveKind) {
    case eMoveKind::eMoveKind_1: MoveKind1(); break;
    case eMoveKind::eMoveKind_2: MoveKind2(); break;
    case eMoveKind::eMoveKind_3: MoveKind3(); break;
    case eMoveKind::eMoveKind_4: MoveKind4(); break;
    case eMoveKind::eMoveKind_5: MoveKind5(); break;
    case eMoveKind::eMoveKind_6: MoveKind6(); break;
    default: break;
    }
}

void RimScript::WatchThresholds(int score) {
    const int target = hDataManager::getInstance()->iPurposeScore;
    // Single precision, truncated: a target of 30 gives 12, 18 and 24.
    auto threshold = [target](float fraction) { return static_cast<int>(static_cast<float>(target) * fraction); };
    // One phase at a time: a big jump in score makes the phases follow at their own switching points.
    if (score >= threshold(0.4f) && _actionType == 0)
        _nextActionReady = true;
    if (score >= threshold(0.6f) && _actionType == 1)
        _nextActionReady = true;
    if (score >= threshold(0.8f) && _actionType == 2)
        _nextActionReady = true;
}

// --- the six kinds ------------------------------------------------------------------------------

void RimScript::MoveKind1() {
    if (_actionType == 0) {
        StartOfMovement();
        return;
    }
    HorizontalStep(); // kind 1 stays in phase 1
    CenterSnap(false);
}

void RimScript::MoveKind2() {
    switch (_actionType) {
    case 0:
        StartOfMovement();
        break;
    case 1:
        HorizontalStep();
        if (CenterSnap(true) && _nextActionReady) {
            _moveDirection = Draw(0, 1);
            _nextActionReady = false;
            _actionType = 2;
        }
        break;
    case 2:
        VerticalStep();
        if (VerticalSnap(true) && _nextActionReady) {
            _moveDirection = Draw(0, 1);
            _nextActionReady = false;
            _randomKind = Draw(0, 1);
            _actionType = 3;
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
        if (_moveCount >= 3) {
            _moveCount = 0;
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
    case 0:
        StartOfMovement();
        break;
    case 1:
        HorizontalStep();
        if (CenterSnap(true) && _nextActionReady) {
            do
                _moveDirection = Draw(0, 2); // right or left along the centre line
            while (_moveDirection == 1);
            _nextActionReady = false;
            _actionType = 2;
        }
        break;
    case 2:
        if (BoxPathStep() && _nextActionReady) {
            _nextActionReady = false;
            _randomKind = Draw(0, 1);
            _actionType = 3;
        }
        break;
    case 3:
        if (_randomKind == 1) {
            if (BoxPathStep()) {
                ++_moveCount;
                if (_moveCount >= 3) {
                    _moveCount = 0;
                    _randomKind = Draw(0, 1);
                    if (_randomKind == 0)
                        _moveDirection = _clockDirection ? 0 : 1;
                }
            }
        } else if (_randomKind == 0) {
            // Along the current height; the side last reached decides the turning sense of a box path.
            const Bound bound = HorizontalStep();
            if (bound != Bound::None)
                ++_moveCount;
            if (_moveCount >= 3) {
                _moveCount = 0;
                _randomKind = Draw(0, 1);
                if (_randomKind == 1) {
                    _moveDirection = 1; // up
                    _clockDirection = bound == Bound::Left;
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
    case 0:
        StartOfMovement();
        break;
    case 1:
        HorizontalStep();
        if (CenterSnap(true) && _nextActionReady) {
            _moveCount = 0;
            _moveDirection = Draw(0, 3);
            _nextActionReady = false;
            _actionType = 2;
        }
        break;
    case 2: {
        Move(kDiagonals[static_cast<size_t>(_moveDirection & 3)]);
        const float x = Position().x;
        if (x >= saveCenter.x + kSwing) {
            if (_moveDirection == 3)
                _moveDirection = 2;
            else if (_moveDirection == 0)
                _moveDirection = 1;
        } else if (x <= saveCenter.x - kSwing) {
            if (_moveDirection == 1)
                _moveDirection = 0;
            else if (_moveDirection == 2)
                _moveDirection = 3;
        }
        if (CenterSnap(true)) {
            if (_moveCount >= 3) {
                _moveCount = 0;
                const int old = _moveDirection;
                do
                    _moveDirection = Draw(0, 3);
                while (_moveDirection == old);
            }
            if (_nextActionReady) {
                _moveCount = 0;
                _randomKind = Draw(0, 2);
                _nextActionReady = false;
                _actionType = 3;
            }
        }
        break;
    }
    case 3: {
        if (_randomKind < 0 || _randomKind > 2)
            break;
        const int dir = _moveDirection;
        glm::vec2 v{0.0f};
        if (_randomKind == 0)
            v = dir == 0 ? glm::vec2(2.0f, 0.0f) : glm::vec2(-2.0f, 0.0f);
        else if (_randomKind == 1)
            v = dir == 0 ? glm::vec2(2.0f, 1.5f) : dir == 1 ? glm::vec2(-2.0f, -1.5f) : glm::vec2(0.0f);
        else
            v = dir == 0 ? glm::vec2(-2.0f, 1.5f) : dir == 1 ? glm::vec2(2.0f, -1.5f) : glm::vec2(0.0f);
        Move(v);
        const float x = Position().x;
        const bool atRight = x >= saveCenter.x + kSwing;
        const bool atLeft = !atRight && x <= saveCenter.x - kSwing;
        if (_randomKind == 0) {
            if (atRight)
                _moveDirection = 1;
            else if (atLeft)
                _moveDirection = 0;
        } else if (_randomKind == 1) {
            if (atRight && dir == 0)
                _moveDirection = 1;
            else if (atLeft && dir == 1)
                _moveDirection = 0;
        } else {
            if (atRight && dir == 1)
                _moveDirection = 0;
            else if (atLeft && dir == 0)
                _moveDirection = 1;
        }
        // A rim standing still at the centre is snapped and counted every frame, so it soon draws anew.
        CenterSnap(true);
        if (_moveCount >= 3) {
            _moveCount = 0;
            _randomKind = Draw(0, 2);
            if (_randomKind == 1 || _randomKind == 2)
                _moveDirection = Draw(0, 1);
        }
        break;
    }
    default:
        break;
    }
}

void RimScript::MoveKind5() {
    switch (_actionType) {
    case 0:
        StartOfMovement();
        break;
    case 1: {
        const Bound bound = HorizontalStep();
        CenterSnap(false);
        if (bound != Bound::None && _nextActionReady) {
            _moveCount = 0;
            _moveDirection = bound == Bound::Right ? Draw(2, 3) : Draw(0, 1);
            _nextActionReady = false;
            _saveTime = Dt();
            _actionType = 2;
        }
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
        _testAngle += kCircleStep / Speed();

    // The crossing is judged where the circle goes next, so a circle started under the bottom counts
    // its start as a crossing while the last counted height was not below the centre.
    const glm::vec2 next = CirclePoint(_moveDirection, _testAngle);
    const float h = next.y;
    const bool crossed = (_saveYisPlus >= 0.0f && h < 0.0f) || (_saveYisPlus < 0.0f && h > 0.0f);
    if (!crossed)
        return;
    if (next.x < -0.5f)
        CircleCrossedRight(phase3, h);
    else if (next.x > 0.5f)
        CircleCrossedLeft(phase3, h);
}

void RimScript::CircleCrossedRight(bool phase3, float h) {
    const float now = static_cast<float>(engine().time().time);
    ++_moveCount;
    if (_moveCount < 3) {
        _saveYisPlus = h;
    } else {
        _moveCount = 0;
        _testAngle = 0.0f;
        _saveTime = now;
        const int old = _moveDirection;
        _moveDirection = phase3 ? Draw(2, 4) : Draw(2, 3);
        if (_moveDirection == old)
            _saveYisPlus = h;
    }
    if (!phase3 && _nextActionReady) {
        _moveCount = 0;
        _moveDirection = Draw(2, 4);
        _nextActionReady = false;
        _saveTime = now;
        _testAngle = 0.0f;
        _actionType = 3;
    }
}

void RimScript::CircleCrossedLeft(bool phase3, float h) {
    const float now = static_cast<float>(engine().time().time);
    ++_moveCount;
    if (_moveCount < 3) {
        _saveYisPlus = h;
    } else {
        _moveCount = 0;
        _testAngle = 0.0f;
        _saveTime = now;
        const int old = _moveDirection;
        _moveDirection = phase3 ? DrawLeftEndDirection() : Draw(0, 1);
        if (_moveDirection == old)
            _saveYisPlus = h;
    }
    if (!phase3 && _nextActionReady) {
        _moveCount = 0;
        _moveDirection = DrawLeftEndDirection();
        _nextActionReady = false;
        _saveTime = now;
        _testAngle = 0.0f;
        _actionType = 3;
    }
}

void RimScript::StraightRunStep() {
    Move({_moveDirection == 4 ? -2.0f : 2.0f, 0.0f});
    const float x = Position().x;
    const float now = static_cast<float>(engine().time().time);
    if (x >= saveCenter.x + kSwing) {
        _moveDirection = 4;
        ++_moveCount;
        if (_moveCount >= 3) {
            _moveCount = 0;
            _saveTime = now;
            _moveDirection = Draw(2, 4);
            if (_moveDirection == 2 || _moveDirection == 3)
                return; // a semicircle from the right end
        }
        _saveYisPlus = 0.0f;
    } else if (x <= saveCenter.x - kSwing) {
        _moveDirection = 5;
        ++_moveCount;
        if (_moveCount >= 3) {
            _moveCount = 0;
            _moveDirection = DrawLeftEndDirection();
            if (_moveDirection == 5)
                _saveYisPlus = 0.0f;
            _saveTime = now;
        } else {
            _saveYisPlus = 0.0f;
        }
    }
}

void RimScript::MoveKind6() {
    switch (_actionType) {
    case 0:
        StartOfMovement();
        break;
    case 1: {
        const Bound bound = HorizontalStep();
        CenterSnap(false);
        if (bound != Bound::None && _nextActionReady) {
            _moveCount = 0;
            _moveDirection = Draw(0, 1);
            _nextActionReady = false;
            _saveTime = Dt();
            _actionType = 2;
        }
        break;
    }
    case 2: {
        if (_moveDirection < 0 || _moveDirection > 3)
            break;
        Move(kSquare[static_cast<size_t>(_moveDirection)]);
        const glm::vec3 p = Position();
        const glm::vec3& c = saveCenter;
        // The tests against 0 are on the world axes.
        switch (_moveDirection) {
        case 0:
            if (p.y >= c.y + kSwing && p.x >= 0.0f)
                _moveDirection = 3;
            if (p.y >= c.y + kSwing && p.x <= 0.0f)
                _moveDirection = 2;
            break;
        case 1:
            if (p.y <= c.y - kSwing && p.x >= 0.0f)
                _moveDirection = 3;
            if (p.y <= c.y - kSwing && p.x <= 0.0f)
                _moveDirection = 2;
            break;
        case 2:
            if (p.x >= c.x + kSwing && p.y >= 0.0f)
                _moveDirection = 1;
            if (p.x >= c.x + kSwing && p.y <= 0.0f)
                _moveDirection = 0;
            break;
        default:
            if (p.x <= c.x - kSwing && p.y >= 0.0f)
                _moveDirection = 1;
            if (p.x <= c.x - kSwing && p.y < 0.0f)
                _moveDirection = 0;
            break;
        }
        break;
    }
    default:
        break;
    }
}

// --- building blocks ----------------------------------------------------------------------------

void RimScript::StartOfMovement() {
    if (!_nextActionReady)
        return;
    _nextActionReady = false;
    _moveDirection = Draw(0, 1);
    _actionType = 1;
}

RimScript::Bound RimScript::HorizontalStep() {
    Move({_moveDirection == 0 ? 2.0f : -2.0f, 0.0f});
    const float x = Position().x;
    if (x >= saveCenter.x + kSwing) {
        _moveDirection = 1;
        return Bound::Right;
    }
    if (x <= saveCenter.x - kSwing) {
        _moveDirection = 0;
        return Bound::Left;
    }
    return Bound::None;
}

void RimScript::VerticalStep() {
    Move({0.0f, (_moveDirection == 0 ? 2.0f : -2.0f) * 0.5f});
    const float y = Position().y;
    if (y >= saveCenter.y + kRise)
        _moveDirection = 1;
    else if (y <= saveCenter.y - kRise)
        _moveDirection = 0;
}

bool RimScript::CenterSnap(bool counted) {
    const float x = Position().x;
    if (x < saveCenter.x - kSnapX || x > saveCenter.x + kSnapX)
        return false;
    _transform->SetPosition(saveCenter);
    if (counted)
        ++_moveCount;
    return true;
}

bool RimScript::VerticalSnap(bool counted) {
    const float y = Position().y;
    if (y < saveCenter.y - kSnapY || y > saveCenter.y + kSnapY)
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

int RimScript::Draw(int lowest, int highest) { return engine().random().Range(lowest, highest + 1); }

int RimScript::DrawLeftEndDirection() {
    int dir = 0;
    do
        dir = Draw(0, 5);
    while (dir >= 2 && dir <= 4);
    return dir;
}

float RimScript::Speed() const { return hDataManager::getInstance()->fRimSpeed; }

float RimScript::Dt() const { return engine().time().deltaTime; }

glm::vec3 RimScript::Position() const { return _transform->Position(); }
