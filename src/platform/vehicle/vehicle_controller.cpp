// The vehicle on Bullet's ray-cast vehicle: wheel rays that see solids only, and the driving
// rules (throttle, brake turning into reverse at a standstill, coasting, the parking brake).
#include "platform/vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// Wheel rays: the nearest solid that is neither the chassis nor a body hitched to it.
struct WheelRaycaster : btVehicleRaycaster {
  // The world and chassis are kept by reference and pointer, not owned, so both must outlive the
  // caster.
  WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis)
      : world(world), chassis(chassis) {}

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self(self) {}
    // Shapes with no contact response, such as trigger zones, are passed through. checkCollideWith
    // also turns away bodies on the chassis's ignore list, which Bullet fills for constraints that
    // switch off collisions between the two bodies they join. The base class still applies the
    // collision groups and masks last.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
        return false;
      if (!self->checkCollideWith(o)) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
  };

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    Callback cb(from, to, chassis);
    world.rayTest(from, to, cb);
    // A null return tells the vehicle that this wheel hangs in the air; a non-null one puts it in
    // contact.
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

  btDynamicsWorld& world;
  const btCollisionObject* chassis;
};

// Share of the engine's force left at a speed: all of it from a standstill, none at the top.
float Taper(float speed, float top) {
  // Keeps a top speed of zero from dividing by zero. Otherwise the share falls linearly, so 4.5
  // m/s of a top 9 leaves half the force, and a negative speed clamps to the full force.
  if (top <= 0) return 0;
  return Mathf::Clamp01(1 - speed / top);
}

// A clamp alone would let NaN through. Infinity also counts as no input here, not as a full pedal.
float Finite01(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0; }

}  // namespace

// Holds the Bullet side of the vehicle, which exists only between Create and Destroy. The owner's
// wheels and settings are its blueprint.
struct VehicleController::Link : physics_detail::BodyLink {
  explicit Link(VehicleController& v) : owner(v) {}
  // Released here because the base destructor could no longer reach this class's Destroy, and the
  // members below would already be gone.
  ~Link() override { Release(); }

  bool Ready() const override {
    const Rigidbody* rb = owner.GetComponent<Rigidbody>();
    return rb && rb->inWorld() && !owner.wheels_.empty();
  }
  // body is null outside Create and Destroy, so an unbuilt link depends on no body.
  bool DependsOn(const Rigidbody& b) const override { return &b == body; }

  void Create(btDiscreteDynamicsWorld& world) override {
    body = owner.GetComponent<Rigidbody>();
    btRigidBody* chassis = body->data().body.get();
    raycaster = std::make_unique<WheelRaycaster>(world, chassis);
    // Suspension and grip are copied into Bullet here, so a later change to them waits for the
    // next build. The engine, brake and steering settings are read afresh in every FixedUpdate.
    const VehicleSettings& s = owner.settings;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = s.suspensionStiffness;
    tuning.m_suspensionCompression = s.suspensionCompression;
    tuning.m_suspensionDamping = s.suspensionRelaxation;
    // Bullet takes the travel in centimetres: 0.3 m becomes 30.
    tuning.m_maxSuspensionTravelCm = s.suspensionTravel * 100;
    tuning.m_frictionSlip = s.frictionSlip;
    // Enough for three times the vehicle's share of its weight on every wheel.
    tuning.m_maxSuspensionForce = std::max(6000.0f, 3 * body->mass() * 9.81f);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
    // Axis indices for right, up and forward: X, Y and Z.
    vehicle->setCoordinateSystem(0, 1, 2);
    const physics_detail::Pose pose = physics_detail::WorldPose(body->transform());
    for (const Wheel& w : owner.wheels_) {
      // Bullet measures from the body's origin, its centre of mass, and knows nothing of the
      // object's scale. A connection 0.5 up with the centre of mass 0.2 up, at scale 2, goes in at
      // 0.6.
      const Vec3 cs = pose.scale * (w.settings.connection - body->centerOfMass());
      btWheelInfo& info = vehicle->addWheel(ToBt(cs), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            w.settings.suspensionRestLength, w.settings.radius,
                                            tuning, w.settings.steered);
      info.m_wheelsDampingCompression = s.suspensionCompression;
      info.m_wheelsDampingRelaxation = s.suspensionRelaxation;
      // The tuning has no field for roll influence, so it must be set on each wheel after it is
      // added.
      info.m_rollInfluence = s.rollInfluence;
    }
    vehicle->resetSuspension();
    world.addAction(vehicle.get());
  }

  void Destroy(btDiscreteDynamicsWorld& world) override {
    // The world keeps a plain pointer to the action, and the vehicle one to the raycaster, so they
    // are taken down in this order.
    world.removeAction(vehicle.get());
    vehicle.reset();
    raycaster.reset();
    body = nullptr;
  }

  VehicleController& owner;
  const Rigidbody* body = nullptr;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

VehicleController::VehicleController() : link_(std::make_unique<Link>(*this)) {}

VehicleController::VehicleController(VehicleSettings s) : VehicleController() { settings = s; }

// Defined here because Link is incomplete in the header. link_ is the first member and so the last
// destroyed, after wheels_: Link::Destroy must not touch the wheels.
VehicleController::~VehicleController() = default;

void VehicleController::AddWheel(const WheelSettings& wheel) {
  WheelSettings w = wheel;
  // Bullet divides by the radius to get a wheel's spin, so it may not reach zero.
  w.radius = std::max(w.radius, 0.01f);
  w.suspensionRestLength = std::max(w.suspensionRestLength, 0.0f);
  wheels_.push_back({w, Ref<GameObject>(w.visual)});
  // Wheels added to a running vehicle: build it again with all of them.
  if (link_->created()) {
    link_->Unwant();
    link_->Want();
  }
}

void VehicleController::OnEnable() {
  if (!GetComponent<Rigidbody>())
    Log::Errorf("Vehicle '{}' has no Rigidbody on its object; it will not drive", name());
  // Wanted even without a Rigidbody; Ready holds out until there is one in the world and at least
  // one wheel.
  link_->Want();
}

void VehicleController::OnDisable() { link_->Unwant(); }

bool VehicleController::ready() const { return link_->created(); }

Rigidbody* VehicleController::body() const { return GetComponent<Rigidbody>(); }

// Only motion along the nose counts: sliding sideways reads 0 and reversing reads negative.
float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = body();
  return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

bool VehicleController::wheelGrounded(int index) const {
  if (!ready() || index < 0 || index >= wheelCount()) return false;
  return link_->vehicle->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

Vec3 VehicleController::wheelPosition(int index) const {
  if (!ready() || index < 0 || index >= wheelCount()) return transform().position();
  return FromBt(link_->vehicle->getWheelTransformWS(index).getOrigin());
}

void VehicleController::FixedUpdate() {
  // Joins a physics system started after the vehicle was enabled.
  if (!link_->registered()) link_->Want();
  if (!ready()) return;
  btRaycastVehicle& v = *link_->vehicle;
  const float dt = Time::deltaTime();
  // A source set by SetControls wins over whatever SetInput last gave.
  ControlState in = controls_ ? controls_->Read(dt) : input_;
  in.steer = std::isfinite(in.steer) ? std::clamp(in.steer, -1.0f, 1.0f) : 0.0f;
  in.throttle = Finite01(in.throttle);
  in.brake = Finite01(in.brake);
  lastInput_ = in;

  const VehicleSettings& s = settings;
  const float speed = forwardSpeed();
  // The limit narrows with speed in either direction. At 4.5 of 9 m/s with a factor of 0.5, 35
  // degrees becomes 35 * 0.75 = 26.25.
  const float limit = s.maxSteerAngle * Mathf::Lerp(1, s.highSpeedSteerFactor,
                                                    Mathf::Clamp01(std::fabs(speed) / s.maxSpeed));
  steering_ = Mathf::MoveTowards(steering_, in.steer * limit, s.steerSpeed * dt);

  float drive = 0;  // newtons, negative backwards
  float brake = 0;  // newtons
  // Full braking on all wheels, whatever the pedals say.
  if (!engineRunning_ || in.handbrake) {
    brake = s.maxBrakeForce;
  } else {
    if (in.throttle > 0) {
      // Throttle while rolling backwards brakes first. Otherwise it drives towards a top speed
      // that shrinks with steering: with maxSpeed 9 and a full-lock factor of 0.5, half steering
      // tapers to zero at 6.75 m/s.
      if (speed < -s.reverseSwitchSpeed)
        brake = in.throttle * s.maxBrakeForce;
      else
        drive = in.throttle * s.maxEngineForce *
                Taper(speed, s.maxSpeed * Mathf::Lerp(1, Mathf::Clamp01(s.fullLockSpeedFactor),
                                                      std::fabs(in.steer)));
    }
    if (in.brake > 0) {
      // With both pedals down at low speed neither branch runs, so the throttle wins and the
      // vehicle does not reverse.
      if (speed > s.reverseSwitchSpeed)
        brake = std::max(brake, in.brake * s.maxBrakeForce);
      else if (in.throttle == 0)
        drive = -in.brake * s.maxEngineForce * Taper(-speed, s.maxReverseSpeed);
    }
    // Also reached with the throttle down once Taper has cut the drive to nothing, so the vehicle
    // eases back under its top speed.
    if (drive == 0 && brake == 0) brake = s.coastingForce + std::max(s.engineBrakeForce, 0.0f);
  }

  int driven = 0;
  for (const Wheel& w : wheels_) driven += w.settings.driven ? 1 : 0;
  const float perDriven = driven > 0 ? drive / static_cast<float>(driven) : 0.0f;
  // The simulation takes brakes as the largest impulse a wheel may take in one step.
  const float perBrake = brake / static_cast<float>(wheels_.size()) * dt;
  for (int i = 0; i < wheelCount(); ++i) {
    const WheelSettings& w = wheels_[static_cast<size_t>(i)].settings;
    v.setSteeringValue(w.steered ? steering_ * Mathf::Deg2Rad : 0.0f, i);
    // Any braking cuts the drive, so the two never fight on one wheel.
    v.applyEngineForce(brake > 0 || !w.driven ? 0.0f : perDriven, i);
    // For example, 12000 N over four wheels in a 0.02 s step is an impulse of 60 each.
    v.setBrake(perBrake, i);
  }
}

void VehicleController::LateUpdate() {
  if (!ready()) return;
  btRaycastVehicle& v = *link_->vehicle;
  for (int i = 0; i < wheelCount(); ++i) {
    GameObject* visual = wheels_[static_cast<size_t>(i)].visual.get();
    if (!visual) continue;
    // Placing the wheel clears its contact flag until the next step: keep the step's answer.
    btWheelInfo& info = v.getWheelInfo(i);
    const bool contact = info.m_raycastInfo.m_isInContact;
    // False places the wheel from the body's simulated pose, not the motion state's interpolated
    // one.
    v.updateWheelTransform(i, false);
    info.m_raycastInfo.m_isInContact = contact;
    const btTransform& t = info.m_worldTransform;
    // Set in world space, so the visual may sit at any depth under the vehicle.
    visual->transform().SetPosition(FromBt(t.getOrigin()));
    visual->transform().SetRotation(glm::normalize(FromBt(t.getRotation())));
  }
}

}  // namespace engine
