"""What the stand-ins for desktop services share: one object on the session
bus under a well-known name, served until the bus goes."""

from gi.repository import Gio, GLib


def serve(bus_name, object_path, interface_xml, on_call, on_property=None):
    """Serves the first interface of `interface_xml` at `object_path` under
    `bus_name`; prints "ready" once the name is owned."""
    loop = GLib.MainLoop()
    interface = Gio.DBusNodeInfo.new_for_xml(interface_xml).interfaces[0]

    def on_bus(connection, name):
        connection.register_object(object_path, interface, on_call, on_property, None)

    def on_name(connection, name):
        print("ready", flush=True)

    Gio.bus_own_name(Gio.BusType.SESSION, bus_name, Gio.BusNameOwnerFlags.NONE, on_bus,
                     on_name, lambda *_: loop.quit())
    loop.run()
