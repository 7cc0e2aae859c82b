<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::BaseGuidePage</name>
    <message>
        <location filename="../baseguidepage.cpp" line="101"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../baseguidepage.cpp" line="103"/>
        <source>Previous Step</source>
        <translation>上一步</translation>
    </message>
    <message>
        <location filename="../baseguidepage.cpp" line="105"/>
        <source>Next Step</source>
        <translation>下一步</translation>
    </message>
</context>
<context>
    <name>plova::GuideProject</name>
    <message>
        <location filename="../guideproject.cpp" line="101"/>
        <source>Reloading project...</source>
        <translation>正在重新加载工程...</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="113"/>
        <source>Project</source>
        <translation>工程</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="225"/>
        <source>Workspace has been synchronized.</source>
        <translation>工作区已同步。</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="246"/>
        <source>The controller&apos;s current project &quot;%1/%2&quot; is no valid folder name: no project is open.</source>
        <translation>控制器的当前工程“%1/%2”不是有效的文件夹名称：未打开任何工程。</translation>
    </message>
</context>
<context>
    <name>plova::IoEditWizard</name>
    <message>
        <location filename="../ioeditwizard.cpp" line="49"/>
        <source>Digital device</source>
        <translation>数字量设备</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="52"/>
        <source>Analog device</source>
        <translation>模拟量设备</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="54"/>
        <source>Modbus coil</source>
        <translation>Modbus 线圈</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="56"/>
        <source>Modbus input state</source>
        <translation>Modbus 输入状态</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="123"/>
        <source>Basic Info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="135"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="136"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="139"/>
        <source>IO Board</source>
        <translation>IO 板</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="144"/>
        <location filename="../ioeditwizard.cpp" line="272"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="147"/>
        <source>Input:</source>
        <translation>输入：</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="150"/>
        <source>, Output:</source>
        <translation>，输出：</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="155"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="156"/>
        <source>Max Port</source>
        <translation>最大端口</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="159"/>
        <source>Signal Type</source>
        <translation>信号类型</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="168"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="170"/>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="173"/>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="231"/>
        <source>The IO board %1 of this signal is not reported by the controller: its board, type and ports are kept unless you choose a board.</source>
        <translation>控制器未报告该信号所在的 IO 板 %1：除非您选择其他 IO 板，否则保留其 IO 板、类型和端口。</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="318"/>
        <source>The port %1 is being used by %2!</source>
        <translation>端口 %1 已被 %2 占用！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="324"/>
        <source>The port %1 is being used by system io!</source>
        <translation>端口 %1 已被系统 IO 占用！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="339"/>
        <source>IO Signal</source>
        <translation>IO 信号</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="343"/>
        <source>Please choose a signal type!</source>
        <translation>请选择信号类型！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="349"/>
        <source>The end port %1 lies below the start port %2!</source>
        <translation>结束端口 %1 小于起始端口 %2！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="353"/>
        <source>The IO board %1 has no output port!</source>
        <translation>IO 板 %1 没有输出端口！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="354"/>
        <source>The IO board %1 has no input port!</source>
        <translation>IO 板 %1 没有输入端口！</translation>
    </message>
</context>
<context>
    <name>plova::IoGuidePage</name>
    <message>
        <location filename="../ioguidepage.cpp" line="25"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="26"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="27"/>
        <source>IO Board</source>
        <translation>IO 板</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="28"/>
        <source>Start Port</source>
        <translation>起始端口</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="29"/>
        <source>End Port</source>
        <translation>结束端口</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="30"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="32"/>
        <source>New IO Signal</source>
        <translation>新建 IO 信号</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="33"/>
        <source>Edit IO Signal: %1</source>
        <translation>编辑 IO 信号：%1</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="34"/>
        <source>Export IO Signal</source>
        <translation>导出 IO 信号</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="35"/>
        <source>Import IO Signal</source>
        <translation>导入 IO 信号</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="36"/>
        <source>Please select an IO signal!</source>
        <translation>请选择一个 IO 信号！</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="38"/>
        <source>Are you sure to remove IO signal %1 ?</source>
        <translation>确定要删除 IO 信号 %1 吗？</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="40"/>
        <source>Change invalid io index: %1</source>
        <translation>无效的 IO 序号，无法修改：%1</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="41"/>
        <source>Remove invalid io index: %1</source>
        <translation>无效的 IO 序号，无法删除：%1</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="48"/>
        <source>IO Signal List</source>
        <translation>IO 信号列表</translation>
    </message>
    <message>
        <location filename="../ioguidepage.cpp" line="84"/>
        <source>Invalid Signal</source>
        <translation>无效信号</translation>
    </message>
</context>
<context>
    <name>plova::ProjectRecords</name>
    <message>
        <location filename="../projectrecords.cpp" line="47"/>
        <source>The record file %1 could not be read. It was kept as %2 and the list starts empty.</source>
        <translation>无法读取记录文件 %1。已将其另存为 %2，列表从空开始。</translation>
    </message>
    <message>
        <location filename="../projectrecords.cpp" line="52"/>
        <source>The record file %1 could not be read nor kept aside. The list starts empty and the file is not overwritten until it can be read.</source>
        <translation>无法读取记录文件 %1，也无法将其另存。列表从空开始，在该文件可以读取之前不会覆盖它。</translation>
    </message>
    <message>
        <location filename="../projectrecords.cpp" line="65"/>
        <source>The record file %1 could not be read, so the list was not saved over it. Repair or remove the file and open the project again.</source>
        <translation>记录文件 %1 无法读取，因此列表未保存到该文件。请修复或删除该文件，然后重新打开工程。</translation>
    </message>
</context>
</TS>
