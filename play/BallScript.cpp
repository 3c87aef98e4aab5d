#include "play/BallScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "play/BallsManager.h"
#include "play/InputManager.h"
#include "play/MainTexture.h"
#include "play/RimScript.h"
#include "state/hDataManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {
constexpr std::array<const char*, 6> kBallPictures{"170923/ball1", "170923/ball2", "170923/ball3",
                                                   "170923/ball4", "170923/ball5", "170923/ball6"};
// Screens on which a touch must not pick up a ball: the versus result panel and the two time-out
// pictures.
constexpr std::array<const char*, 3> kBlockingScreens{"ResultPanel_m", "TimeOutImg", "TimeOutImg_m"};
constexpr int kRecordSlots = 10;
constexpr float kFreeSlot = -1.0f;
constexpr float kUsedSlot = 1.0f;
} // namespace

BallScript::BallScript() {
    _saveDeltaPos.fill(glm::vec3(0.0f, 0.0f, kFreeSlot));
}

glm::vec3 BallScript::ThrowDirection() {
    const float angle = glm::radians(kThrowAngle);
    return {0.0f, std::sin(angle), std::cos(angle)};
}

void BallScript::Created() {
    InputManager::Instance()->AddTouchEvent(
        this, [this](InputType type, int phase, glm::vec3 pos, int id) { touchEvent(type, phase, pos, id); });

    _Audio = gameObject().GetComponent<dk::AudioSource>();
    _bounceSound = engine().resources().LoadClip("Audio/7");
    _shootSound = engine().resources().LoadClip("Audio/20");

    hDataManager& data = *hDataManager::getInstance();
    if (data.iStageKind >= 1 && data.iStageKind <= static_cast<int>(kBallPictures.size()))
        SetMainTexture(gameObject(), kBallPictures[static_cast<size_t>(data.iStageKind - 1)]);

    // Rack size: each upgrade level brings back one of the three balls the menu left out.
    const std::array<int32_t, 3> leftOut{data.iDestroyBallNum, data.iDestroyBallNum2, data.iDestroyBallNum3};
    const int hidden = 3 - std::clamp(data.iBallNumUP, 0, 3);
    for (int i = 0; i < hidden; ++i)
        if (gameObject().Name() == "Ball_" + std::to_string(leftOut[static_cast<size_t>(i)])) {
            gameObject().SetActive(false); // stays subscribed, but an inactive ball is never picked up
            return;
        }
}

void BallScript::FirstFrame() {
    winSizeY = static_cast<float>(engine().screen().height);
    _ballCollider = gameObject().GetComponent<dk::SphereCollider>();
    _rigidbody = gameObject().GetComponent<dk::Rigidbody>();
    _transform = &transform();
    _rackPosition = _transform->Position();
    _isThrowing = false;
    _isCleanShot = false;
    bounceCount = 99;
    if (dk::PhysicsWorld* world = dk::PhysicsWorld::Of(engine()))
        world->IgnoreLayerCollision(gameObject().layer, kIgnoredLayer, true);
    _saveDeltaPos.fill(glm::vec3(0.0f, 0.0f, kFreeSlot));
}

void BallScript::EveryFrame() {
    if (_isBackSpin)
        transform().Rotate({-kBackSpin * engine().time().deltaTime, 0.0f, 0.0f}, dk::Space::World);
    ReturnIfOutOfCourt();
}

void BallScript::ReturnIfOutOfCourt() {
    if (_ballDrag || !_rigidbody)
        return;
    const glm::vec3 at = _transform->Position();
    const bool inside = glm::all(glm::greaterThanEqual(at, courtBounds.inMin)) &&
                        glm::all(glm::lessThanEqual(at, courtBounds.inMax));
    if (inside)
        return;
    engine().log().Write(gameObject().Name() + " left the court; back in the rack");
    _transform->SetPosition(_rackPosition);
    _rigidbody->velocity = glm::vec3(0.0f);
    _rigidbody->angularVelocity = glm::vec3(0.0f);
    _isThrowing = false;
    _isBackSpin = false;
    _isCleanShot = false;
}

void BallScript::Destroyed() {
    // The input object may outlive a single ball; it must not call a destroyed one.
    if (auto* input = engine().RegisteredSingleton<InputManager>())
        input->RemoveTouchEvent(this);
}

// --- touches ------------------------------------------------------------------------------------

void BallScript::touchEvent(InputType /*type*/, int phase, glm::vec3 pos, int /*id*/) {
    if (!_ballCollider || !_rigidbody)
        return; // before the ball's first frame it has no physics parts to work with
    switch (phase) {
    case 0:
        PickUp(pos);
        break;
    case 1:
    case 2:
        Drag(pos);
        break;
    case 3:
        Release(pos);
        break;
    default:
        break; // cancelled: a held ball stays held
    }
}

void BallScript::PickUp(const glm::vec3& pos) {
    if (TouchesBlocked())
        return;
    BallsManager* balls = BallsManager::Instance();
    if (!CatchTest(pos) || balls->_isCatch)
        return;
    _ballDrag = true;
    _isThrowing = false;
    balls->_isCatch = true;
    _rigidbody->velocity = glm::vec3(0.0f);
    _rigidbody->angularVelocity = glm::vec3(0.0f);
    _ballCollider->SetEnabled(false);
    bounceCount = 0;
    _catchPosition = {pos.x, pos.y / ScreenHeight() * kScreenScaleY, pos.z};
}

bool BallScript::CatchTest(const glm::vec3& pos) {
    if (!gameObject().ActiveInHierarchy() || _isThrowing || hDataManager::getInstance()->bIsPopup)
        return false;
    catchDistance = kCatchReach;
    const dk::Camera* camera = dk::Camera::Main(engine());
    if (!camera)
        return false;
    dk::RaycastHit hit;
    return _ballCollider->Raycast(camera->ScreenPointToRay({pos.x, pos.y}), catchDistance, hit);
}

bool BallScript::TouchesBlocked() const {
    // Asked per ball per touch event: worked out once a frame (a screen that comes up mid-frame blocks
    // from the next one).
    return engine().AnswerOncePerFrame(&kBlockingScreens, [this] {
        const dk::OperationRegistry& ops = engine().operations();
        for (const char* screen : kBlockingScreens)
            if (ops.FindActive(engine(), screen) || engine().Find(screen))
                return true;
        return false;
    });
}

void BallScript::Drag(const glm::vec3& pos) {
    if (!_ballDrag)
        return;
    if (pos.y >= winSizeY * 0.5f || hDataManager::getInstance()->bIsPopup) {
        Release(pos); // the finger reached the upper half, or a popup opened
        return;
    }
    PlaceUnderFinger(pos);

    const dk::Input& input = engine().input();
    if (input.TouchCount() > 0)
        RecordMovement(input.GetTouch(0).deltaPosition);
}

void BallScript::PlaceUnderFinger(const glm::vec3& pos) {
    const dk::Camera* camera = dk::Camera::Main(engine());
    if (!camera)
        return;
    // The ball stays in the lower half of the screen: a finger past the half line holds it there.
    const float y = std::min(pos.y, winSizeY * 0.5f);
    const glm::vec3 under = camera->ScreenToWorldPoint({pos.x, y, kDragDepth});
    // The versus scene is the one without a moving single-player rim.
    const bool versus = engine().FindObjectOfType<RimScript>() == nullptr;
    // Held above the floor and between the walls, wherever the finger is.
    _ballposition = {std::clamp(under.x, -courtBounds.heldMaxAbsX, courtBounds.heldMaxAbsX),
                     std::max(under.y, courtBounds.heldMinY), versus ? kDragZVersus : kDragZ};
    _transform->SetPosition(_ballposition);
}

void BallScript::RecordMovement(const glm::vec2& delta) {
    // One record per frame: the input object dispatches a frame's touch once per physics step and
    // once more in the frame, and the same movement counted two or three times would push the
    // flick out of the ten slots.
    const dk::Time& time = engine().time();
    if (time.frameCount == _lastRecordedFrame)
        return;
    _lastRecordedFrame = time.frameCount;
    // The movement of this frame as a speed on a 1280-high screen per 1/60 s.
    const float frames = dk::ReferenceFrames(time.unscaledDeltaTime);
    if (frames <= 0.0f)
        return; // a frame that took no time has no speed
    const glm::vec2 speed = delta * (kScreenScaleY / ScreenHeight()) / frames;
    // Slot 0 holds the newest movement. On a display faster than 60 Hz it fills up to one 60-Hz
    // frame's worth of movement, so that the ten slots hold about the last 1/6 s at any rate (at
    // 60 Hz and slower: one frame a slot).
    MovementSample& newest = _saveDeltaTime[0];
    if (_saveDeltaPos[0].z == kUsedSlot && newest.frames < 1.0f) {
        glm::vec3& slot = _saveDeltaPos[0];
        const float total = newest.frames + frames;
        slot.x = (slot.x * newest.frames + speed.x * frames) / total;
        slot.y = (slot.y * newest.frames + speed.y * frames) / total;
        newest = {time.unscaledTime, total};
        return;
    }
    // The others move up one slot; the oldest (slot 9) falls out when all are used.
    std::copy_backward(_saveDeltaPos.begin(), _saveDeltaPos.end() - 1, _saveDeltaPos.end());
    std::copy_backward(_saveDeltaTime.begin(), _saveDeltaTime.end() - 1, _saveDeltaTime.end());
    _saveDeltaPos[0] = {speed.x, speed.y, kUsedSlot};
    _saveDeltaTime[0] = {time.unscaledTime, frames};
}

// The average upward finger speed of the movement record (units of a 1280-high screen per 1/60 s),
// weighted by each movement's duration, over the movements of the last kFlickWindow; read slots
// are freed. `read` is the number of used slots met. Movements from before the window (the finger
// held still on the way, then flicked) do not count; when every used slot is older, the finger
// stood still at the release and the speed is 0. A finger lifted within kLiftGrace of its last
// movement is taken as lifted then: the frames in between, when it rested or no event arrived
// (a slow display, a browser), are not a stop.
float BallScript::ReadFingerSpeed(int& read) {
    double end = engine().time().unscaledTime;
    double lastMove = -1.0;
    for (size_t i = 0; i < _saveDeltaPos.size() && _saveDeltaPos[i].z == kUsedSlot; ++i)
        if (glm::length(glm::vec2(_saveDeltaPos[i])) > kStillSpeed)
            lastMove = std::max(lastMove, _saveDeltaTime[i].recordedAt);
    if (lastMove >= 0.0 && end - lastMove <= static_cast<double>(kLiftGrace))
        end = lastMove;

    float distance = 0.0f;
    float frames = 0.0f;
    read = 0;
    for (size_t i = 0; i < _saveDeltaPos.size() && _saveDeltaPos[i].z == kUsedSlot; ++i) {
        _saveDeltaPos[i].z = kFreeSlot;
        ++read;
        const MovementSample& sample = _saveDeltaTime[i];
        // The movement took place over the sample's duration before it was recorded; it counts when
        // all of that lies in the window.
        const double began = sample.recordedAt - static_cast<double>(sample.frames * dk::kReferenceFrame);
        if (sample.recordedAt > end || end - began > static_cast<double>(kFlickWindow) + 1e-4)
            continue;
        distance += _saveDeltaPos[i].y * sample.frames;
        frames += sample.frames;
    }
    return frames > 0.0f ? distance / frames : 0.0f;
}

void BallScript::Release(const glm::vec3& pos) {
    if (!_ballDrag)
        return;
    // The ball leaves from where the finger let go, whatever the frame rate sampled of the way.
    PlaceUnderFinger(pos);
    _throwPosition = {pos.x, pos.y / ScreenHeight() * kScreenScaleY, pos.z};
    ballShoot();
}

void BallScript::ballShoot() {
    _ballDrag = false;
    _ballCollider->SetEnabled(true);

    const float p = ShootPowerGap * (_throwPosition.y - _catchPosition.y) * 0.01f;
    if (p <= 0.1f) {
        // No real upward drag: the ball drops back on its own, silently, and keeps its record.
        BallsManager::Instance()->_isCatch = false;
        _rigidbody->velocity = {0.0f, 0.0f, 0.005f};
        return;
    }

    float a = std::min(p, 2.0f);
    int n = 0;
    const float v = ReadFingerSpeed(n); // average upward finger speed
    if (n > 0) {
        if (v <= 0.0f)
            a = -3.0f;
        else if (v <= 40.0f)
            a = a + v / 40.0f * 3.0f - 7.0f;
    }

    if (hDataManager::getInstance()->bIsSound)
        PlayOnBall(_shootSound, 1.0f);

    // Always the fixed physics step's factor (0.02 s x 50 = 1): the dispatch that happened to deliver
    // the release, a physics step or a frame of any length, must not change the throw.
    _rigidbody->velocity = ThrowDirection() * (a + ShootBasePower) * engine().time().fixedDeltaTime * 50.0f;

    _isThrowing = true;
    _isBackSpin = true;
    BallsManager::Instance()->_isCatch = false;
    _isCleanShot = true;
}

// --- contacts and goals -------------------------------------------------------------------------

void BallScript::ContactBegan(dk::Collider& other) {
    const bool sound = hDataManager::getInstance()->bIsSound;
    const std::string& tag = other.gameObject().tag;
    if (tag == "Land") {
        const int old = bounceCount;
        bounceCount = old + 1;
        if (_isThrowing) {
            if (sound)
                PlayOnBall(_bounceSound, 1.0f);
            _isThrowing = false;
            _isBackSpin = false;
            _isCleanShot = false;
        } else if (sound && (old == 1 || old == 2)) {
            PlayOnBall(_bounceSound, old == 1 ? 0.4f : 0.2f); // later bounces are silent
        }
    }
    if ((tag == "Rim" || tag == "BackBoard") && _isThrowing) {
        _isCleanShot = false;
        _isBackSpin = false;
        if (sound)
            PlayRimSound();
    }
}

void BallScript::IsCleanShoot() {
    engine().operations().CallOnType(engine(), "GoalInCheck", "AddScore", _isCleanShot ? "3" : "2");
}

// --- helpers ------------------------------------------------------------------------------------

void BallScript::PlayOnBall(const std::shared_ptr<const dk::AudioClip>& clip, float volume) {
    if (!_Audio)
        return;
    _Audio->clip = clip;
    _Audio->SetVolume(volume);
    _Audio->Play();
}

void BallScript::PlayRimSound() {
    dk::GameObject* rim = nullptr;
    if (auto* rimScript = engine().FindObjectOfType<RimScript>())
        rim = &rimScript->gameObject();
    else if (dk::Behaviour* versusRim = engine().operations().FindActive(engine(), "RimMove_m"))
        rim = &versusRim->gameObject();
    if (!rim)
        return;
    if (auto* source = rim->GetComponent<dk::AudioSource>())
        source->Play();
}

// Finger heights and speeds are measured against the design as shown, so that the same movement over
// the court throws the same on a 9:16 phone, a taller one and a pillarboxed window.
float BallScript::ScreenHeight() const {
    return engine().screen().DesignHeight();
}
