<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>plova::IoMonitor</name>
    <message>
        <location filename="../iomonitor.cpp" line="53"/>
        <source>IO Signal</source>
        <translation>IO 信号</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="70"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="70"/>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="70"/>
        <source>Change Value</source>
        <translation>修改值</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="90"/>
        <source>IO Simulation Mode</source>
        <translation>IO 仿真模式</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="289"/>
        <source>&lt;&lt; On &gt;&gt;</source>
        <translation>&lt;&lt; 开 &gt;&gt;</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="293"/>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="376"/>
        <source>System IO cannot be simulated.</source>
        <translation>系统 IO 不能仿真。</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="378"/>
        <source>DI signal can only be changed in simulation mode.</source>
        <translation>DI 信号只能在仿真模式下修改。</translation>
    </message>
    <message>
        <location filename="../iomonitor.cpp" line="391"/>
        <source>GI signal can only be changed in simulation mode.</source>
        <translation>GI 信号只能在仿真模式下修改。</translation>
    </message>
</context>
<context>
    <name>plova::TaskMonitorPage</name>
    <message>
        <location filename="../taskmonitorpage.cpp" line="28"/>
        <source>Task</source>
        <translation>任务</translation>
    </message>
</context>
</TS>
