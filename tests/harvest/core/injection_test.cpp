// Dependency injection: registration by exact class, child contexts, field tables through base
// pointers, ApplyInstall and Dispose; and the log's information switch.
#include "harvest/core/injection.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harvest/core/log.hpp"
#include "platform/core/log.hpp"

namespace InjectionTests {

using Injection::Context;
using Injection::Injector;

// Virtual so that an object's run-time class can be told through a Base reference or pointer.
struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};
struct IService {
  virtual ~IService() = default;
  virtual int Answer() const = 0;
};
// The interface is the second base, so its pointer differs from the object's address.
struct Service : Base, IService {
  int Answer() const override { return 42; }
};
// A type that the tests leave unregistered at first, to make an injection fail.
struct Missing {};

// The order in the table is the order of filling. With _base first, a missing Base stops the
// injection before _service is reached.
struct Consumer {
  Base* _base = nullptr;
  IService* _service = nullptr;

 public:
  using Injections = Injection::Fields<&Consumer::_base, &Consumer::_service>;
};

// Writes its name on Dispose, so the log shows both the order and the number of disposals.
struct Order : Game::Core::IDisposable {
  Order(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(&log) {}
  void Dispose() override { log->push_back(name); }
  std::string name;
  std::vector<std::string>* log;
};
// A class of its own, like SecondOrder, because registration goes by class and two plain Order
// objects would replace each other.
struct FirstOrder : Order {
  using Order::Order;
};
struct SecondOrder : Order {
  using Order::Order;
};

}  // namespace InjectionTests

namespace {

using namespace InjectionTests;

struct ExactTypeCase {
  const char* name;
  // Receives the loop's objects in the order d, b1, b2, s, and registers what the case needs.
  void (*install)(Context&, Derived&, Base&, Base&, Service&);
  int expect;  // which object lands in _base: 0 none (missing), 1 derived, 2 first base, 3 second
};

TEST(Injection, RegistrationIsByExactClassTable) {
  const std::vector<ExactTypeCase> cases = {
      {"a derived object is not found under its base",
       [](Context& c, Derived& d, Base&, Base&, Service&) { c.Install(d); }, 0},
      {"InstallByType makes it so",
       [](Context& c, Derived& d, Base&, Base&, Service&) { c.InstallByType<Base>(d); }, 1},
      {"the second object of a class replaces the first",
       [](Context& c, Derived&, Base& b1, Base& b2, Service&) { c.Install(b1, b2); }, 3},
      {"a base reached through a derived reference still registers its own class",
       [](Context& c, Derived& d, Base& b1, Base&, Service&) {
         // The reference has static type Base but refers to a Derived. With b1 installed after it,
         // the consumer must receive b1, so `expect` is 2.
         Base& asBase = d;
         c.Install(asBase, b1);
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Context context;
    Derived d;
    Base b1, b2;
    Service s;
    // Registered for every case, so a failed injection can only come from Base.
    context.InstallByType<IService>(s);
    c.install(context, d, b1, b2, s);
    Injector injector(context);
    Consumer consumer;
    if (c.expect == 0) {
      EXPECT_THROW(injector.Inject(consumer), Injection::MissingRegistration);
      // _base is the first field in the table, so the exception comes before anything is written.
      EXPECT_EQ(consumer._base, nullptr);
      continue;
    }
    injector.Inject(consumer);
    // The positions match the numbers of `expect`: 3 picks b2. Position 0 is a filler, since those
    // cases have already left the loop.
    const Base* expected[] = {nullptr, &d, &b1, &b2};
    EXPECT_EQ(consumer._base, expected[c.expect]);
    // The cast gives the address of the IService part, which lies apart from the start of the
    // Service object. A pointer stored without that adjustment would differ here and break the
    // call to Answer.
    ASSERT_EQ(consumer._service, static_cast<IService*>(&s));
    EXPECT_EQ(consumer._service->Answer(), 42);
  }
}

// The unregistered type stands in the middle, so one failed injection shows what happens to the
// fields before and after it.
struct TwoFields {
  Base* _first = nullptr;
  Missing* _second = nullptr;
  Base* _third = nullptr;

 public:
  using Injections = Injection::Fields<&TwoFields::_first, &TwoFields::_second, &TwoFields::_third>;
};

TEST(Injection, MissingRegistrationNamesTheTypeAndKeepsEarlierFields) {
  Context context;
  Base b;
  context.Install(b);
  Injector injector(context);
  TwoFields target;
  try {
    injector.Inject(target);
    FAIL() << "expected a missing registration";
  } catch (const Injection::MissingRegistration& e) {
    // The message spells the type with a dot between namespace and class, not with "::".
    EXPECT_EQ(std::string(e.what()),
              "Injection: nothing is registered under InjectionTests.Missing");
  }
  // Filling goes in table order and is not undone on failure: _first was written, _second threw
  // and _third was not reached.
  EXPECT_EQ(target._first, &b);
  EXPECT_EQ(target._third, nullptr);
  // A later registration completes the same object.
  Missing m;
  context.Install(m);
  // Injecting the same object again is allowed. It starts from the first field and now gets
  // through all three.
  injector.Inject(target);
  EXPECT_EQ(target._second, &m);
  EXPECT_EQ(target._third, &b);
}

// Asks for the context itself, which a Context registers under its own type without being told to.
struct SeesContext {
  Context* _context = nullptr;
  Base* _base = nullptr;

 public:
  using Injections = Injection::Fields<&SeesContext::_context, &SeesContext::_base>;
};

TEST(Injection, ChildContextCopiesTheParentAsItIsNow) {
  Context parent;
  Base before, after, own;
  parent.Install(before);
  // Copies the registrations as they stand, with `before` under Base. Later installs on either
  // side do not reach the other.
  Context child(parent);
  parent.Install(after);
  Derived inChild;
  child.Install(inChild);

  EXPECT_EQ(&child.Get<Base>(), &before);
  EXPECT_EQ(&parent.Get<Base>(), &after);
  // The entry for Context is not taken over from the parent. Otherwise objects injected by the
  // child would receive the parent.
  EXPECT_EQ(&child.Get<Context>(), &child);
  EXPECT_EQ(&parent.Get<Context>(), &parent);
  EXPECT_FALSE(parent.Has(Game::Core::TypeOf<Derived>()));

  Injector injector(child);
  SeesContext target;
  injector.Inject(target);
  EXPECT_EQ(target._context, &child);
  EXPECT_EQ(target._base, &before);
}

// A base whose protected field is inherited, reached through a base pointer.
class Reader {
 public:
  virtual ~Reader() = default;

 protected:
  // Protected, so the table has to be a member of this class to name it.
  Base* _base = nullptr;

 public:
  using Injections = Injection::Fields<&Reader::_base>;
};
// Joins the base's table with its own field. Its own Injections hides the one in Reader, so
// without the join _base would be left out.
class Writer : public Reader {
 public:
  Base* base() const { return _base; }
  Service* service() const { return _service; }

 private:
  Service* _service = nullptr;

 public:
  using Injections = Injection::Join<Reader::Injections, Injection::Fields<&Writer::_service>>;
};
// Adds no table, so the name Injections finds Writer's by inheritance and both fields are still
// filled.
class SilentWriter : public Writer {};  // keeps Writer's table

TEST(Injection, FillsTheRunTimeClassThroughABasePointer) {
  Context context;
  Base b;
  Service s;
  context.Install(b, s);
  Injector injector(context);
  // The injection below sees a Reader pointer only. Registering the class lets the injector find
  // the right table from the object's run-time type.
  Injection::Classes::Register<SilentWriter>();
  auto writer = std::make_unique<SilentWriter>();
  Reader* asReader = writer.get();
  injector.Inject(asReader);
  // Both fields are checked because the table of the static type, Reader, would fill _base alone
  // and leave _service null.
  EXPECT_EQ(writer->base(), &b);
  EXPECT_EQ(writer->service(), &s);
  // A null pointer must be accepted without an exception and without a lookup of its class.
  injector.Inject(static_cast<Reader*>(nullptr));
}

TEST(Injection, UnknownRunTimeClassBehindABasePointerFailsLoudly) {
  // Not registered with Injection::Classes. The injector must throw instead of quietly falling
  // back to Reader's table, which could miss fields of the derived class.
  class Unseen : public Reader {};
  Context context;
  Injector injector(context);
  Unseen unseen;
  Reader* asReader = &unseen;
  EXPECT_THROW(injector.Inject(asReader), std::logic_error);
}

TEST(Injection, ApplyInstallInjectsEveryRegistrationAgain) {
  Context context;
  Base first;
  auto consumer = std::make_shared<SeesContext>();
  // Objects handed over by shared_ptr are registered under the class they point to. The injector
  // has to be among them, since ApplyInstall looks it up in the context.
  context.Install(std::make_shared<Injector>(context), consumer, first);
  context.ApplyInstall();
  EXPECT_EQ(consumer->_base, &first);
  EXPECT_EQ(consumer->_context, &context);
  Base second;
  // Replaces `first` under Base, but the consumer keeps its old pointer until the next
  // ApplyInstall writes its fields again.
  context.Install(second);
  context.ApplyInstall();
  EXPECT_EQ(consumer->_base, &second);
}

TEST(Injection, ApplyInstallWithoutAnInjectorFailsBeforeInjecting) {
  Context context;
  Base b;
  auto consumer = std::make_shared<SeesContext>();
  context.Install(b, consumer);
  EXPECT_THROW(context.ApplyInstall(), Injection::MissingRegistration);
  // Still null although Base was registered: the injector is looked up before the first object is
  // injected.
  EXPECT_EQ(consumer->_base, nullptr);
}

TEST(Injection, DisposeInRegistrationOrderThenForgetsEverything) {
  std::vector<std::string> log;
  Context context;
  auto first = std::make_shared<FirstOrder>("first", log);
  SecondOrder second("second", log);
  Base notDisposable;
  std::weak_ptr<FirstOrder> watch = first;
  context.Install(first, notDisposable, second);
  // The same object now stands under SecondOrder and under Order. Disposal goes by registration,
  // so its name appears twice in the log.
  context.InstallByType<Order>(second);  // registered twice: disposed twice
  // Leaves the context as the only owner, so the weak pointer can show that Dispose lets go of the
  // object.
  first.reset();
  context.Dispose();
  // Base has no Dispose and is passed over; the others follow in the order in which they were
  // installed.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
  EXPECT_TRUE(watch.expired());
  // Even the context's own entry is gone, so nothing can be looked up after Dispose.
  EXPECT_FALSE(context.Has(Game::Core::TypeOf<Context>()));
  EXPECT_FALSE(context.Has(Game::Core::TypeOf<SecondOrder>()));
}

TEST(Injection, UninstallRemovesByExactClass) {
  Context context;
  Derived d;
  Base b;
  context.Install(d, b);
  // d takes b's place under Base and now has two entries, one under Derived and one under Base.
  context.InstallByType<Base>(d);
  // Removes the entry of d's own class, Derived. The one under Base stays and still leads to d.
  context.Uninstall(d);
  EXPECT_FALSE(context.Has(Game::Core::TypeOf<Derived>()));
  EXPECT_EQ(&context.Get<Base>(), &d);
  EXPECT_THROW(context.Install(static_cast<Base*>(nullptr)), std::invalid_argument);
}

TEST(GameLog, InformationSwitchesOffAloneTable) {
  struct Row {
    bool enabled;
    std::vector<std::string> lines;
  };
  const Row rows[] = {{true, {"i", "w", "e", "x"}}, {false, {"w", "e", "x"}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.enabled);
    // The recent lines outlast a row, so without clearing them the second row would also see those
    // of the first.
    engine::Log::ClearRecent();
    // Switched off, it silences "i" alone; warnings, errors and exceptions still come through.
    Game::Log::IsLogsEnabled = row.enabled;
    Game::Log::Info("i");
    Game::Log::Warning("w");
    Game::Log::Error("e");
    Game::Log::Exception(std::runtime_error("x"));
    EXPECT_EQ(engine::Log::Recent(), row.lines);
  }
  // The switch is shared by the whole program, so it is put back for the tests that follow.
  Game::Log::IsLogsEnabled = true;
}

}  // namespace
