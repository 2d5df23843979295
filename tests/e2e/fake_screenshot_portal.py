#!/usr/bin/python3
"""A stand-in for the desktop's screenshot portal on the session bus: every
Screenshot request is answered, on the request path the caller's
handle_token names, with the picture given on the command line. The options
of the last request are written as JSON to the record file.

    fake_screenshot_portal.py PICTURE RECORD

Prints "ready" once it owns org.freedesktop.portal.Desktop."""

import json
import sys

from gi.repository import Gio, GLib

from fake_bus_service import serve

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Screenshot">
    <method name="Screenshot">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>
"""


def main():
    picture, record = sys.argv[1], sys.argv[2]

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        parent, options = parameters.unpack()
        token = options.get("handle_token", "request")
        handle = "/org/freedesktop/portal/desktop/request/%s/%s" % (
            sender.lstrip(":").replace(".", "_"), token)
        with open(record, "w") as f:
            json.dump({"parent_window": parent, "options": options}, f)
        invocation.return_value(GLib.Variant("(o)", (handle,)))

        def respond():
            uri = GLib.Variant("s", Gio.File.new_for_path(picture).get_uri())
            connection.emit_signal(None, handle, "org.freedesktop.portal.Request", "Response",
                                   GLib.Variant("(ua{sv})", (0, {"uri": uri})))
            return False
        GLib.timeout_add(100, respond)

    serve("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", INTERFACE,
          on_call)


if __name__ == "__main__":
    main()
