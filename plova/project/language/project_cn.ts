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
    <name>plova::FrameEditWizard</name>
    <message>
        <location filename="../frameeditwizard.cpp" line="35"/>
        <source>Basic Info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <location filename="../frameeditwizard.cpp" line="40"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../frameeditwizard.cpp" line="41"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../frameeditwizard.cpp" line="71"/>
        <source>Pose Calibration</source>
        <translation>位姿标定</translation>
    </message>
    <message>
        <location filename="../frameeditwizard.cpp" line="71"/>
        <source>Calibrate now</source>
        <translation>立即标定</translation>
    </message>
    <message>
        <location filename="../frameeditwizard.cpp" line="72"/>
        <source>Manual input</source>
        <translation>手动输入</translation>
    </message>
    <message>
        <location filename="../frameeditwizard.cpp" line="73"/>
        <source>Do not calibrate</source>
        <translation>不标定</translation>
    </message>
</context>
<context>
    <name>plova::FrameListPage</name>
    <message>
        <location filename="../framelistpage.cpp" line="34"/>
        <source>Calibration Result</source>
        <translation>标定结果</translation>
    </message>
    <message>
        <location filename="../framelistpage.cpp" line="37"/>
        <location filename="../framelistpage.cpp" line="50"/>
        <location filename="../framelistpage.cpp" line="93"/>
        <source>No result</source>
        <translation>无结果</translation>
    </message>
    <message>
        <location filename="../framelistpage.cpp" line="51"/>
        <source>Position: (x: %1, y: %2, z: %3)mm	Euler: (a: %8, b: %9, c: %10)%11	Quaternion: (%4, %5, %6, %7)</source>
        <translation>位置：(x: %1, y: %2, z: %3)mm	欧拉角：(a: %8, b: %9, c: %10)%11	四元数：(%4, %5, %6, %7)</translation>
    </message>
</context>
<context>
    <name>plova::GuideProject</name>
    <message>
        <location filename="../guideproject.cpp" line="120"/>
        <source>Reloading project...</source>
        <translation>正在重新加载项目...</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="106"/>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="232"/>
        <source>Workspace has been synchronized.</source>
        <translation>工作区已同步。</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="253"/>
        <source>The controller&apos;s current project &quot;%1/%2&quot; is no valid folder name: no project is open.</source>
        <translation>控制器的当前项目“%1/%2”不是有效的文件夹名称：未打开任何项目。</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="179"/>
        <source>The start removed temporary files that writes cut short had left (hidden, named &quot;%2...&quot;): %1, in %3.</source>
        <translation>启动时删除了中断的写入遗留的临时文件（隐藏文件，名称以“%2”开头）：%1 个，位于 %3。</translation>
    </message>
</context>
<context>
    <name>plova::IoEditWizard</name>
    <message>
        <location filename="../ioeditwizard.cpp" line="48"/>
        <source>Digital device</source>
        <translation>数字量设备</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="51"/>
        <source>Analog device</source>
        <translation>模拟量设备</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="53"/>
        <source>Modbus coil</source>
        <translation>Modbus 线圈</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="55"/>
        <source>Modbus input state</source>
        <translation>Modbus 输入状态</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="122"/>
        <source>Basic Info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="126"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="127"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="130"/>
        <source>IO Board</source>
        <translation>IO 板</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="135"/>
        <location filename="../ioeditwizard.cpp" line="263"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="138"/>
        <source>Input:</source>
        <translation>输入：</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="141"/>
        <source>, Output:</source>
        <translation>，输出：</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="146"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="147"/>
        <source>Max Port</source>
        <translation>最大端口</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="150"/>
        <source>Signal Type</source>
        <translation>信号类型</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="159"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="161"/>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="164"/>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="222"/>
        <source>The IO board %1 of this signal is not reported by the controller: its board, type and ports are kept unless you choose a board.</source>
        <translation>控制器未报告该信号所在的 IO 板 %1：除非您选择其他 IO 板，否则保留其 IO 板、类型和端口。</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="309"/>
        <source>The port %1 is being used by %2!</source>
        <translation>端口 %1 已被 %2 占用！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="315"/>
        <source>The port %1 is being used by system io!</source>
        <translation>端口 %1 已被系统 IO 占用！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="330"/>
        <source>IO Signal</source>
        <translation>IO 信号</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="334"/>
        <source>Please choose a signal type!</source>
        <translation>请选择信号类型！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="340"/>
        <source>The end port %1 lies below the start port %2!</source>
        <translation>结束端口 %1 小于起始端口 %2！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="344"/>
        <source>The IO board %1 has no output port!</source>
        <translation>IO 板 %1 没有输出端口！</translation>
    </message>
    <message>
        <location filename="../ioeditwizard.cpp" line="345"/>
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
    <name>plova::PointEditWizard</name>
    <message>
        <location filename="../pointeditwizard.cpp" line="67"/>
        <source>Elbow(°)</source>
        <translation>肘角(°)</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="126"/>
        <source>Joint(°)</source>
        <translation>关节(°)</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="127"/>
        <source>Position(mm)</source>
        <translation>位置(mm)</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="128"/>
        <source>Euler</source>
        <translation>欧拉角</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="129"/>
        <source>Quaternion</source>
        <translation>四元数</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="130"/>
        <source>Conf</source>
        <translation>配置</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="131"/>
        <source>External Joint(°)</source>
        <translation>外部轴(°)</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="200"/>
        <source>Basic Info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="204"/>
        <source>Refresh Pos</source>
        <translation>刷新位置</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="205"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="206"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="210"/>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="211"/>
        <source>Cart</source>
        <translation>笛卡尔</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="213"/>
        <source>Joint</source>
        <translation>关节</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="229"/>
        <source>Posture</source>
        <translation>位姿</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="240"/>
        <source>Orientation</source>
        <translation>姿态</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="358"/>
        <source>These stored values lie beyond what their fields can show and are kept unless you change them: %1</source>
        <translation>以下已存储的数值超出了输入框可显示的范围，除非您修改，否则将保持原值：%1</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="418"/>
        <source>point</source>
        <translation>点位</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="428"/>
        <source>The controller did not convert the orientation, so the Euler angles and the quaternion would disagree: nothing was stored.</source>
        <translation>控制器未能转换姿态，欧拉角与四元数将不一致：未保存任何内容。</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="478"/>
        <location filename="../pointeditwizard.cpp" line="487"/>
        <source>The controller is not connected: the robot position was not read.</source>
        <translation>控制器未连接：未读取机器人位置。</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="513"/>
        <source>The controller could not give the robot position: the fields are unchanged.</source>
        <translation>控制器无法提供机器人位置：各输入框保持不变。</translation>
    </message>
    <message>
        <location filename="../pointeditwizard.cpp" line="515"/>
        <source>The controller did not give the robot position in time: the fields are unchanged.</source>
        <translation>控制器未及时提供机器人位置：各输入框保持不变。</translation>
    </message>
</context>
<context>
    <name>plova::PointGuidePage</name>
    <message>
        <location filename="../pointguidepage.cpp" line="26"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="27"/>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="28"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="29"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="31"/>
        <source>New Point</source>
        <translation>新建点位</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="32"/>
        <source>Edit Point: %1</source>
        <translation>编辑点位：%1</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="33"/>
        <source>Export Point</source>
        <translation>导出点位</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="34"/>
        <source>Import Point</source>
        <translation>导入点位</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="35"/>
        <source>Please select a point!</source>
        <translation>请选择一个点位！</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="37"/>
        <source>Are you sure to remove point %1 ?</source>
        <translation>确定要删除点位 %1 吗？</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="40"/>
        <source>Change invalid point index: %1</source>
        <translation>修改的点位索引无效：%1</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="42"/>
        <source>Remove invalid point index: %1</source>
        <translation>删除的点位索引无效：%1</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="54"/>
        <source>Point List</source>
        <translation>点位列表</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="73"/>
        <source>[%1, %2, %3, %4, %5, %6, %7]%8</source>
        <translation>[%1, %2, %3, %4, %5, %6, %7]%8</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="79"/>
        <source>(x: %1, y: %2, z: %3)mm, elbow: %4%5</source>
        <translation>(x: %1, y: %2, z: %3)mm, 肘角: %4%5</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="90"/>
        <source>Joint</source>
        <translation>关节</translation>
    </message>
    <message>
        <location filename="../pointguidepage.cpp" line="90"/>
        <source>Cart</source>
        <translation>笛卡尔</translation>
    </message>
</context>
<context>
    <name>plova::ProjectGuidePage</name>
    <message>
        <location filename="../projectguidepage.cpp" line="53"/>
        <source>Import Task</source>
        <translation>导入任务</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="54"/>
        <source>Import Variable</source>
        <translation>导入变量</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="55"/>
        <source>Import Point</source>
        <translation>导入点位</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="56"/>
        <source>Import IO Signal</source>
        <translation>导入 IO 信号</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="57"/>
        <source>Import User Frame</source>
        <translation>导入用户坐标系</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="59"/>
        <source>Import Tool</source>
        <translation>导入工具</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="60"/>
        <source>Import Work Object</source>
        <translation>导入工件坐标系</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="99"/>
        <source>Project Configuration</source>
        <translation>项目配置</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="116"/>
        <source>Activated Project</source>
        <translation>当前项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="118"/>
        <location filename="../projectguidepage.cpp" line="282"/>
        <location filename="../projectguidepage.cpp" line="290"/>
        <source>No Project</source>
        <translation>无项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="120"/>
        <source>Pull form Controller</source>
        <translation>从控制器拉取</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="122"/>
        <source>Push to Controller</source>
        <translation>推送到控制器</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="124"/>
        <source>Project Name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="126"/>
        <location filename="../projectguidepage.cpp" line="162"/>
        <source>Synchronization</source>
        <translation>同步</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="131"/>
        <source>Select Robot</source>
        <translation>选择机器人</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="137"/>
        <source>Select Project</source>
        <translation>选择项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="147"/>
        <source>Switch Project</source>
        <translation>切换项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="148"/>
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="155"/>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="156"/>
        <source>A project is responsible for storing all the necessary information needed by working robots.</source>
        <translation>项目负责保存机器人工作所需的全部信息。</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="158"/>
        <source>Each project can schedule multiple tasks, and each robot is allowed to create multiple projects.</source>
        <translation>每个项目可以安排多个任务，每台机器人可以创建多个项目。</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="163"/>
        <source>The project data is pulled from controller immediatly after connection established.Your local project will be pushed to controller server when important value changed, such as tool, wobj, user frame and so on. Besides, the KN code is transmitted by running operation triggerd. If you want to keep your code safe at any time, please press the buttons in this page manually.</source>
        <translation>连接建立后，项目数据会立即从控制器拉取。当工具、工件、用户坐标系等重要数据改变时，本地项目会推送到控制器。此外，KN 代码在执行运行操作时传送。若想随时保证代码安全，请手动按下本页的按钮。</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="170"/>
        <source>Initially Use</source>
        <translation>初次使用</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="171"/>
        <source>When using for the first time, please click the &quot;+&quot; button below to create a new project wizard.</source>
        <translation>初次使用时，请点击下方的“+”按钮，通过向导创建新项目。</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="316"/>
        <source>Are you sure to switch to project %1?</source>
        <translation>确定要切换到项目 %1 吗？</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="358"/>
        <source>Add New Project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="367"/>
        <source>Please select a nonempty project</source>
        <translation>请选择一个非空项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="370"/>
        <source>Edit Project: %1</source>
        <translation>编辑项目：%1</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="381"/>
        <source>Cannot remove empty project</source>
        <translation>不能删除空项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="384"/>
        <source>Are you sure to delete project %1?</source>
        <translation>确定要删除项目 %1 吗？</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="389"/>
        <source>Remove folder %1 failed</source>
        <translation>删除文件夹 %1 失败</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="394"/>
        <source>Project %1 removed</source>
        <translation>项目 %1 已删除</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="406"/>
        <source>Export Project</source>
        <translation>导出项目</translation>
    </message>
    <message>
        <location filename="../projectguidepage.cpp" line="413"/>
        <source>Import Project</source>
        <translation>导入项目</translation>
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
        <translation>记录文件 %1 无法读取，因此列表未保存到该文件。请修复或删除该文件，然后重新打开项目。</translation>
    </message>
</context>
<context>
    <name>plova::RecordListPage</name>
    <message>
        <location filename="../recordlistpage.cpp" line="389"/>
        <source>The controller is not connected: the change is kept in the project and goes to the controller with the next synchronization.</source>
        <translation>控制器未连接：修改已保存在项目中，将在下次同步时发送到控制器。</translation>
    </message>
    <message>
        <location filename="../recordlistpage.cpp" line="95"/>
        <source>Loading the records...</source>
        <translation>正在加载记录...</translation>
    </message>
</context>
<context>
    <name>plova::StandardProjectPage</name>
    <message>
        <location filename="../standardprojectpage.cpp" line="42"/>
        <location filename="../standardprojectpage.cpp" line="50"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="43"/>
        <source>Joint velocity percentage</source>
        <translation>关节速度百分比</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="44"/>
        <source>TCP linear velocity</source>
        <translation>TCP 线速度</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="45"/>
        <source>Space rotation velocity</source>
        <translation>空间旋转速度</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="46"/>
        <source>External joint angular velocity</source>
        <translation>外部轴角速度</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="47"/>
        <source>External joint linear velocity</source>
        <translation>外部轴线速度</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="51"/>
        <source>Cartesian turning area size</source>
        <translation>笛卡尔转弯区大小</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="52"/>
        <source>Turn percentage</source>
        <translation>转弯百分比</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="111"/>
        <location filename="../standardprojectpage.cpp" line="122"/>
        <source>Predefined Parameters</source>
        <translation>预定义参数</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="123"/>
        <source>Including basic coordinate with a series of speed and zone configurations, by means of these standard variables you are now able insert motion commands.</source>
        <translation>包括基础坐标系以及一系列速度和转弯区配置，借助这些标准变量即可插入运动指令。</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="126"/>
        <source>Editing predefiend parameters is currently forbidden for any user, in order to garantee basic correctness of standard vaiables.</source>
        <translation>为保证标准变量的基本正确性，目前任何用户都不能编辑预定义参数。</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="132"/>
        <source>User Frame</source>
        <translation>用户坐标系</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="133"/>
        <source>The user frame with unit matrix, coincides with base coordinate system</source>
        <translation>单位矩阵的用户坐标系，与基坐标系重合</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="135"/>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="136"/>
        <source>The robot holded tool with unit matrix, coincides with flange coordinate system</source>
        <translation>机器人持有的单位矩阵工具，与法兰坐标系重合</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="139"/>
        <source>Wobj</source>
        <translation>工件坐标系</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="140"/>
        <source>The work object on the default user frame, coincides with base coordinate system</source>
        <translation>位于默认用户坐标系上的工件，与基坐标系重合</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="143"/>
        <source>Variables</source>
        <translation>变量</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="145"/>
        <source>System predefines common speed variables as follows</source>
        <translation>系统预定义的常用速度变量如下</translation>
    </message>
    <message>
        <location filename="../standardprojectpage.cpp" line="149"/>
        <source>System predefines common zone variables as follows</source>
        <translation>系统预定义的常用转弯区变量如下</translation>
    </message>
</context>
<context>
    <name>plova::TaskGuidePage</name>
    <message>
        <location filename="../taskguidepage.cpp" line="39"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="40"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="41"/>
        <source>Auto Start</source>
        <translation>自动启动</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="42"/>
        <source>Priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="43"/>
        <source>Trust Level</source>
        <translation>信任级别</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="44"/>
        <source>Foreground Task</source>
        <translation>前台任务</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="45"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="47"/>
        <source>New Task</source>
        <translation>新建任务</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="48"/>
        <source>Edit Task: %1</source>
        <translation>编辑任务：%1</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="49"/>
        <source>Export Task</source>
        <translation>导出任务</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="50"/>
        <source>Import Task</source>
        <translation>导入任务</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="51"/>
        <source>Please select a task or file!</source>
        <translation>请选择一个任务或文件！</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="53"/>
        <source>Are you sure to remove task %1?</source>
        <translation>确定要删除任务 %1 吗？</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="56"/>
        <source>Change invalid task index: %1</source>
        <translation>修改的任务索引无效：%1</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="58"/>
        <source>Remove invalid task index: %1</source>
        <translation>删除的任务索引无效：%1</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="128"/>
        <source>Task List</source>
        <translation>任务列表</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="291"/>
        <source>Motion</source>
        <translation>运动</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="292"/>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="293"/>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="293"/>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="294"/>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="294"/>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="294"/>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="295"/>
        <source>No safety</source>
        <translation>无安全</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="332"/>
        <source>Change invalid file index: %1 in task index: %2</source>
        <translation>任务索引 %2 中的文件索引无效：%1</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="379"/>
        <source>Edit Files for Task: %1</source>
        <translation>编辑任务文件：%1</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="401"/>
        <source>Are you sure to remove file %1?</source>
        <translation>确定要删除文件 %1 吗？</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="409"/>
        <location filename="../taskguidepage.cpp" line="436"/>
        <source>Invalid name &quot;%1&quot;: nothing was removed on disk</source>
        <translation>名称“%1”无效：磁盘上没有删除任何内容</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="415"/>
        <location filename="../taskguidepage.cpp" line="519"/>
        <source>Cannot remove file: %1</source>
        <translation>无法删除文件：%1</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="441"/>
        <source>Remove folder %1 failed</source>
        <translation>删除文件夹 %1 失败</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="471"/>
        <source>Invalid name &quot;%1&quot;: no file was changed</source>
        <translation>名称“%1”无效：没有改动任何文件</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="479"/>
        <source>Cannot rename path: %1 -&gt; %2</source>
        <translation>无法重命名路径：%1 -&gt; %2</translation>
    </message>
    <message>
        <location filename="../taskguidepage.cpp" line="492"/>
        <location filename="../taskguidepage.cpp" line="505"/>
        <source>Cannot rename %1 to %2</source>
        <translation>无法将 %1 重命名为 %2</translation>
    </message>
</context>
<context>
    <name>plova::ToolEditWizard</name>
    <message>
        <location filename="../tooleditwizard.cpp" line="16"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="16"/>
        <source>Robot hold</source>
        <translation>机器人握持</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="17"/>
        <source>External</source>
        <translation>外部</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="19"/>
        <source>Calibration Method</source>
        <translation>标定方法</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="21"/>
        <source>6 Points</source>
        <translation>6点</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="22"/>
        <source>4 Points</source>
        <translation>4点</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="23"/>
        <source>3 Points</source>
        <translation>3点</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="24"/>
        <source>Load Identification</source>
        <translation>负载辨识</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="25"/>
        <source>Identify now</source>
        <translation>立即辨识</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="26"/>
        <source>Manual input</source>
        <translation>手动输入</translation>
    </message>
    <message>
        <location filename="../tooleditwizard.cpp" line="27"/>
        <source>Do not identify</source>
        <translation>不辨识</translation>
    </message>
</context>
<context>
    <name>plova::ToolGuidePage</name>
    <message>
        <location filename="../toolguidepage.cpp" line="29"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="30"/>
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="31"/>
        <source>Calibration</source>
        <translation>标定</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="32"/>
        <source>Dynamic Parameters</source>
        <translation>动力学参数</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="33"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="35"/>
        <source>New Tool</source>
        <translation>新建工具</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="36"/>
        <source>Edit Tool: %1</source>
        <translation>编辑工具：%1</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="37"/>
        <source>Export Tool</source>
        <translation>导出工具</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="38"/>
        <source>Import Tool</source>
        <translation>导入工具</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="39"/>
        <source>Please select a tool!</source>
        <translation>请选择一个工具！</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="41"/>
        <source>Are you sure to remove tool %1?</source>
        <translation>确定要删除工具 %1 吗？</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="44"/>
        <source>Change invalid tool index: %1</source>
        <translation>修改的工具索引无效：%1</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="46"/>
        <source>Remove invalid tool index: %1</source>
        <translation>删除的工具索引无效：%1</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="52"/>
        <source>Identify Load for Tool: %1</source>
        <translation>辨识工具负载：%1</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="54"/>
        <source>Calibrate Tool: %1</source>
        <translation>标定工具：%1</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="58"/>
        <source>Input Callibrate Tool: %1</source>
        <translation>手动输入工具标定：%1</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="69"/>
        <source>Tool List</source>
        <translation>工具列表</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="85"/>
        <source>Mass: %1kg, Center: (%2, %3, %4)mm</source>
        <translation>质量：%1kg，重心：(%2, %3, %4)mm</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="90"/>
        <source>Unidentified</source>
        <translation>未辨识</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="93"/>
        <source>Robot Hold</source>
        <translation>机器人握持</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="93"/>
        <source>External</source>
        <translation>外部</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="94"/>
        <source>Calibrated</source>
        <translation>已标定</translation>
    </message>
    <message>
        <location filename="../toolguidepage.cpp" line="94"/>
        <source>Uncalibrated</source>
        <translation>未标定</translation>
    </message>
</context>
<context>
    <name>plova::UserFrameGuidePage</name>
    <message>
        <location filename="../userframeguidepage.cpp" line="26"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="27"/>
        <source>Calibration</source>
        <translation>标定</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="28"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="30"/>
        <source>New User Frame</source>
        <translation>新建用户坐标系</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="31"/>
        <source>Edit User Frame: %1</source>
        <translation>编辑用户坐标系：%1</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="32"/>
        <source>Export User Frame</source>
        <translation>导出用户坐标系</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="33"/>
        <source>Import User Frame</source>
        <translation>导入用户坐标系</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="35"/>
        <source>Please select a user frame!</source>
        <translation>请选择一个用户坐标系！</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="37"/>
        <source>Are you sure to remove user frame %1?</source>
        <translation>确定要删除用户坐标系 %1 吗？</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="40"/>
        <source>Change invalid user frame index: %1</source>
        <translation>修改的用户坐标系索引无效：%1</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="42"/>
        <source>Remove invalid user frame index: %1</source>
        <translation>删除的用户坐标系索引无效：%1</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="50"/>
        <source>Calibrate User Frame: %1</source>
        <translation>标定用户坐标系：%1</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="52"/>
        <source>Input Callibrate UserFrame: %1</source>
        <translation>手动输入用户坐标系标定：%1</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="58"/>
        <source>User Frame List</source>
        <translation>用户坐标系列表</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="92"/>
        <source>The work objects %1 refer to it: they will then be defined in &quot;userframe0&quot;.</source>
        <translation>工件坐标系 %1 引用了它：删除后它们将定义在 &quot;userframe0&quot; 中。</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="103"/>
        <source>Calibrated</source>
        <translation>已标定</translation>
    </message>
    <message>
        <location filename="../userframeguidepage.cpp" line="104"/>
        <source>Uncalibrated</source>
        <translation>未标定</translation>
    </message>
</context>
<context>
    <name>plova::VarEditWizard</name>
    <message>
        <location filename="../vareditwizard.cpp" line="70"/>
        <source>No definition.</source>
        <translation>暂无定义。</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="92"/>
        <source>Variable Type</source>
        <translation>变量类型</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="101"/>
        <source>Basic Info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="104"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="107"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="110"/>
        <source>Dimension</source>
        <translation>维数</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="117"/>
        <source>No Array</source>
        <translation>非数组</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="138"/>
        <source>Select Variable</source>
        <translation>选择变量</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="141"/>
        <source>Current Item: </source>
        <translation>当前项：</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="143"/>
        <source>No variable</source>
        <translation>无变量</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="157"/>
        <source>Edit Value</source>
        <translation>编辑值</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="178"/>
        <source>Variable Infomation</source>
        <translation>变量信息</translation>
    </message>
    <message>
        <location filename="../vareditwizard.cpp" line="180"/>
        <source>No Infomationl</source>
        <translation>暂无信息</translation>
    </message>
</context>
<context>
    <name>plova::VarGuidePage</name>
    <message>
        <location filename="../varguidepage.cpp" line="39"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="40"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="41"/>
        <source>Dimension</source>
        <translation>维数</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="42"/>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="43"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="45"/>
        <source>New Variable</source>
        <translation>新建变量</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="46"/>
        <source>Edit Variable: %1</source>
        <translation>编辑变量：%1</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="47"/>
        <source>Export Variable</source>
        <translation>导出变量</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="48"/>
        <source>Import Variable</source>
        <translation>导入变量</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="49"/>
        <source>Please select a variable!</source>
        <translation>请选择一个变量！</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="51"/>
        <source>Are you sure to remove variable %1?</source>
        <translation>确定要删除变量 %1 吗？</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="54"/>
        <source>Change invalid variable index: %1</source>
        <translation>变量序号无效，无法更新：%1</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="56"/>
        <source>Remove invalid variable index: %1</source>
        <translation>变量序号无效，无法删除：%1</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="105"/>
        <source>Variable List</source>
        <translation>变量列表</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="118"/>
        <source>&lt;h3&gt;Table Filter&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;表格筛选&lt;/h3&gt;</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="120"/>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="125"/>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="126"/>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="130"/>
        <source>Description:</source>
        <translation>描述：</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="134"/>
        <source>Reset Filter</source>
        <translation>重置筛选</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="176"/>
        <location filename="../varguidepage.cpp" line="215"/>
        <location filename="../varguidepage.cpp" line="258"/>
        <source>No Array</source>
        <translation>非数组</translation>
    </message>
    <message>
        <location filename="../varguidepage.cpp" line="196"/>
        <source>No value</source>
        <translation>无值</translation>
    </message>
</context>
<context>
    <name>plova::WobjEditWizard</name>
    <message>
        <location filename="../wobjeditwizard.cpp" line="18"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../wobjeditwizard.cpp" line="18"/>
        <source>Robot hold</source>
        <translation>机器人握持</translation>
    </message>
    <message>
        <location filename="../wobjeditwizard.cpp" line="19"/>
        <source>External</source>
        <translation>外部</translation>
    </message>
    <message>
        <location filename="../wobjeditwizard.cpp" line="20"/>
        <source>Movable Object</source>
        <translation>可移动对象</translation>
    </message>
    <message>
        <location filename="../wobjeditwizard.cpp" line="21"/>
        <source>NON-movable</source>
        <translation>不可移动</translation>
    </message>
    <message>
        <location filename="../wobjeditwizard.cpp" line="22"/>
        <source>Movable</source>
        <translation>可移动</translation>
    </message>
    <message>
        <location filename="../wobjeditwizard.cpp" line="25"/>
        <source>Related User Frame</source>
        <translation>关联用户坐标系</translation>
    </message>
</context>
<context>
    <name>plova::WobjGuidePage</name>
    <message>
        <location filename="../wobjguidepage.cpp" line="28"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="29"/>
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="30"/>
        <location filename="../wobjguidepage.cpp" line="112"/>
        <source>Movable</source>
        <translation>可移动</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="31"/>
        <source>Related Frame</source>
        <translation>关联坐标系</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="32"/>
        <source>Calibration</source>
        <translation>标定</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="33"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="35"/>
        <source>New Wobj</source>
        <translation>新建工件坐标系</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="36"/>
        <source>Edit Wobj: %1</source>
        <translation>编辑工件坐标系：%1</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="37"/>
        <source>Export Wobj</source>
        <translation>导出工件坐标系</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="38"/>
        <source>Import Wobj</source>
        <translation>导入工件坐标系</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="39"/>
        <source>Please select a wobj!</source>
        <translation>请选择一个工件坐标系！</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="41"/>
        <source>Are you sure to remove wobj %1?</source>
        <translation>确定要删除工件坐标系 %1 吗？</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="44"/>
        <source>Change invalid wobj index: %1</source>
        <translation>修改的工件坐标系索引无效：%1</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="46"/>
        <source>Remove invalid wobj index: %1</source>
        <translation>删除的工件坐标系索引无效：%1</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="53"/>
        <source>Calibrate Wobj: %1</source>
        <translation>标定工件坐标系：%1</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="55"/>
        <source>Input Callibrate WorkObject: %1</source>
        <translation>手动输入工件坐标系标定：%1</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="67"/>
        <source>Work Object List</source>
        <translation>工件坐标系列表</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="111"/>
        <source>Robot Hold</source>
        <translation>机器人握持</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="111"/>
        <source>External</source>
        <translation>外部</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="112"/>
        <source>NON-Movable</source>
        <translation>不可移动</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="114"/>
        <source>Calibrated</source>
        <translation>已标定</translation>
    </message>
    <message>
        <location filename="../wobjguidepage.cpp" line="114"/>
        <source>Uncalibrated</source>
        <translation>未标定</translation>
    </message>
</context>
</TS>
