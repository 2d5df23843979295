#!/usr/bin/python3
"""A stand-in for a panel's tray on the session bus: the status notifier
watcher, with a host registered, so that programs show their tray icon. Each
item that registers is written as a line "<bus name> <object path>" to the
record file, where a test finds it to click it (Activate).

    fake_status_notifier_watcher.py RECORD

Prints "ready" once it owns org.kde.StatusNotifierWatcher."""

import sys

from gi.repository import GLib

from fake_bus_service import serve

INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem">
      <arg type="s" name="service" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg type="s" name="service" direction="in"/>
    </method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>
"""


def main():
    record = sys.argv[1]
    items = []

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            (service,) = parameters.unpack()
            # An item names either its bus name or its object path.
            if service.startswith("/"):
                item = "%s %s" % (sender, service)
            else:
                item = "%s /StatusNotifierItem" % service
            items.append(item)
            with open(record, "a") as f:
                f.write(item + "\n")
        invocation.return_value(None)

    def on_property(connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", items)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    serve("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", INTERFACE, on_call,
          on_property)


if __name__ == "__main__":
    main()
