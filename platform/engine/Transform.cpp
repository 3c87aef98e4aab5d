/*
 * Places an object relative to its parent. Only the local position, rotation and scale are stored;
 * world values are worked out on each call by walking up the parents, so a moved parent shows at
 * once in its children and deep trees cost more per read. World setters go the other way, turning
 * the given value into the parent's space before storing it. Euler angles are just a way in and
 * out: rotations are kept as quaternions.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace dk {

namespace {
// fmod keeps the sign, so -90 becomes 270. Values within 0.0001 below 360 snap to 0, so rounding
// noise around zero does not read as a full turn.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    if (r >= 360.0f - 1e-4f)
        r = 0.0f;
    return r;
}
} // namespace

const Transform* Transform::ParentTransform() const {
    GameObject* parent = m_owner.Parent();
    return parent ? &parent->transform() : nullptr;
}

// Applied to a point, this scales first, then rotates, then moves.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = ParentTransform();
    // Inverts the parent's world matrix, so no scale above this object may be zero on an axis.
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = ParentTransform();
    // Normalizing keeps rounding errors from building up in the stored rotation.
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * world) : world;
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector, the turn about z comes first, then x, then y. ToEuler relies on this
    // order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Inverse of FromEuler (y * x * z order): pitch from the rotated forward axis' height.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes columns first, so m[2] is the rotated forward axis. The clamp matters because
    // rounding can push the value just past 1, where asin gives NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 degrees up or down, the y and z turns share one axis and can't be
        // told apart, so y takes the whole turn. Angles (90, 30, 10) come back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

// The angles read may differ from those set while meaning the same rotation: (100, 0, 0) reads as
// about (80, 180, 180).
glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = FromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * delta);
    else
        SetRotation(glm::normalize(delta * Rotation()));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::World)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = ParentTransform();
    // A plain product per axis that ignores rotation, so it is only approximate when a rotated
    // child sits under an unevenly scaled parent.
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // The 1.0 in w makes the translation count; the direction versions use the rotation alone.
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

} // namespace dk
