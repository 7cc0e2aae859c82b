<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::BaseFrameCalibrationRobotPage</name>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="104"/>
        <source>Base Calibration</source>
        <translation>基座标定</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="118"/>
        <source>Modifying the base frame will take effect after the controller is restarted.</source>
        <translation>修改基坐标系将在控制器重启后生效。</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="134"/>
        <source>Dynamics</source>
        <translation>动力学</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="136"/>
        <source>You have to turn off the dynamics to calibrate the base system by 6 points mathod ,and open after calibration.</source>
        <translation>用六点法标定基坐标系前须关闭动力学，标定后再开启。</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="141"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="147"/>
        <source>Auxiliary</source>
        <translation>辅助点</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="151"/>
        <location filename="../baseframecalibrationrobotpage.cpp" line="202"/>
        <source>mm, Y</source>
        <translation>mm，Y</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="151"/>
        <location filename="../baseframecalibrationrobotpage.cpp" line="202"/>
        <source>mm, Z</source>
        <translation>mm，Z</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="151"/>
        <location filename="../baseframecalibrationrobotpage.cpp" line="202"/>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="160"/>
        <source>6 Points Method</source>
        <translation>六点法</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="163"/>
        <source>Please refer to the calibration process shown as below. The larger the pose difference is, the more accurate the calibration result is. Please move tool to the next point and confirm.</source>
        <translation>请参照下图所示的标定过程。各点姿态差异越大，标定结果越准确。请将工具移动到下一个点并确认。</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="179"/>
        <source>Confirm Point %1</source>
        <translation>确认点 %1</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="185"/>
        <location filename="../baseframecalibrationrobotpage.cpp" line="234"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="193"/>
        <source>Manual Input</source>
        <translation>手动输入</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="195"/>
        <source>Incorrect input may cause unexcepted collisions, please confirm whether the data is correct!</source>
        <translation>错误的输入可能导致意外碰撞，请确认数据是否正确！</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="198"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="205"/>
        <source>Euler</source>
        <translation>欧拉角</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="208"/>
        <source>Quaternion</source>
        <translation>四元数</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="211"/>
        <source>Orientation</source>
        <translation>姿态</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="285"/>
        <source>Base frame calibrated successfully! Please close dynamic and reboot rc.</source>
        <translation>基坐标系标定成功！请关闭动力学并重启控制器。</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="403"/>
        <source>Base frame calibrated successfully!</source>
        <translation>基坐标系标定成功！</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="414"/>
        <source>Calibrate error: (x: %1, y: %2, z: %3).</source>
        <translation>标定误差：(x: %1, y: %2, z: %3)。</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="467"/>
        <source>Base frame conversion failed, nothing was sent.</source>
        <translation>基坐标系姿态转换失败，未发送任何数据。</translation>
    </message>
    <message>
        <location filename="../baseframecalibrationrobotpage.cpp" line="488"/>
        <source>Base frame is being calibrated! Please turn on dynamics after calibration.</source>
        <translation>正在标定基坐标系！请在标定完成后再开启动力学。</translation>
    </message>
</context>
<context>
    <name>plova::BodyParamsRobotPage</name>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="60"/>
        <source>Body Params</source>
        <translation>本体参数</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="75"/>
        <source>DH parameter</source>
        <translation>DH 参数</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="76"/>
        <source>DH parameter is a set of parameters used to describe the relative pose relationship between robot links and is the basis of robot kinematics.</source>
        <translation>DH 参数是描述机器人各连杆之间相对位姿关系的一组参数，是机器人运动学的基础。</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="78"/>
        <source>Attentions</source>
        <translation>注意事项</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="79"/>
        <source>1. DH parameter link length and link offset are of standard value ±50mm,and link twist and joint Angle are of standard value ±10°.Please pay attention when configuring, otherwise there may be errors!</source>
        <translation>1. DH 参数的连杆长度和连杆偏距在标准值 ±50mm 以内，连杆扭角和关节角在标准值 ±10° 以内。配置时请注意，否则可能出错！</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="82"/>
        <source>2. There is a default set of parameters before the robot leaves the factory. Modification of DH parameters may cause the robot to be unable to move, please be careful to modify the parameters. Currently, it is supported to modify the link offset of link 1, link 3, link5, link7.</source>
        <translation>2. 机器人出厂前已有一套默认参数。修改 DH 参数可能导致机器人无法运动，请谨慎修改。目前支持修改连杆 1、连杆 3、连杆 5、连杆 7 的连杆偏距。</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="86"/>
        <source>3. Please reboot the controller after modifying the DH parameters, or it is useless.</source>
        <translation>3. 修改 DH 参数后请重启控制器，否则修改无效。</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="89"/>
        <source>DH Configuration</source>
        <translation>DH 配置</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="92"/>
        <source>link length(mm)</source>
        <translation>连杆长度(mm)</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="92"/>
        <source>link twist(°)</source>
        <translation>连杆扭角(°)</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="93"/>
        <source> link offset(mm) </source>
        <translation> 连杆偏距(mm) </translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="93"/>
        <source>joint angle(°)</source>
        <translation>关节角(°)</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="97"/>
        <source>Axis %1</source>
        <translation>轴 %1</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="117"/>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="153"/>
        <source>The body parameters have not been read from the controller yet: nothing was changed.</source>
        <translation>尚未从控制器读取本体参数：未做任何修改。</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="205"/>
        <source>Import File</source>
        <translation>导入文件</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="243"/>
        <source>Entry %1 of the file is not a number: nothing was imported.</source>
        <translation>文件的第 %1 项不是数字：未导入任何参数。</translation>
    </message>
    <message>
        <location filename="../bodyparamsrobotpage.cpp" line="249"/>
        <source>Entry %1 of the file is out of its range (%2 to %3): nothing was imported.</source>
        <translation>文件的第 %1 项超出范围（%2 至 %3）：未导入任何参数。</translation>
    </message>
    <message>
        <source>Cannot read %1: %2. Nothing was imported.</source>
        <translation>无法读取 %1：%2。未导入任何内容。</translation>
    </message>
    <message>
        <source>Line 1 of the file has %1 fields, %2 are needed: nothing was imported.</source>
        <translation>文件第 1 行有 %1 个字段，需要 %2 个：未导入任何内容。</translation>
    </message>
</context>
<context>
    <name>plova::CalibrationRobotPage</name>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="44"/>
        <source>Zero Offset Calibration</source>
        <translation>零点标定</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="56"/>
        <location filename="../calibrationrobotpage.cpp" line="68"/>
        <source>Zero Calibration</source>
        <translation>零点标定</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="57"/>
        <source>The purpose of zero calibration is to make the theoretical zero in the control algorithm coincide with the actual mechanical zero, so that the mechanical linkage system can control system position and speed command with correct response.</source>
        <translation>零点标定的目的是使控制算法中的理论零点与实际机械零点重合，使机械连杆系统能够对系统的位置和速度指令做出正确响应。</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="62"/>
        <location filename="../calibrationrobotpage.cpp" line="72"/>
        <source>Force Sensor Calibration</source>
        <translation>力传感器标定</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="63"/>
        <source>Please confirm that the robot is in the mechanical zero position before performing the force sensor zero calibration. Each axis torque sensor can be calibrated independently or with one key at the same time.</source>
        <translation>进行力传感器零点标定前，请确认机器人处于机械零点位置。各轴力矩传感器可以单独标定，也可以一键同时标定。</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="69"/>
        <source>The initial position of the robot motion</source>
        <translation>机器人运动的初始位置</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="73"/>
        <source>The baseline of robot force control</source>
        <translation>机器人力控的基准</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="89"/>
        <source>One-Key Calibrate</source>
        <translation>一键标定</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="98"/>
        <source>Single Joint Calibration</source>
        <translation>单关节标定</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="101"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="102"/>
        <source>Torque</source>
        <translation>力矩</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="110"/>
        <location filename="../calibrationrobotpage.cpp" line="113"/>
        <source>Calibrate</source>
        <translation>标定</translation>
    </message>
    <message>
        <location filename="../calibrationrobotpage.cpp" line="152"/>
        <source>Please confirm if it is at mechanical zero and calibration is about to start!</source>
        <translation>请确认机器人处于机械零点，即将开始标定！</translation>
    </message>
</context>
<context>
    <name>plova::ControllerRobotPage</name>
    <message>
        <location filename="../controllerrobotpage.cpp" line="50"/>
        <source>info,warning,error</source>
        <translation>信息,警告,错误</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="51"/>
        <source>warning,error</source>
        <translation>警告,错误</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="52"/>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="58"/>
        <source>Controller Setting</source>
        <translation>控制器设置</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="91"/>
        <source>System Info</source>
        <translation>系统信息</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="97"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="98"/>
        <source>Robot Type</source>
        <translation>机器人型号</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="99"/>
        <source>MAC Address</source>
        <translation>MAC 地址</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="103"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="109"/>
        <source>Reboot</source>
        <translation>重启</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="119"/>
        <source>Control cycle</source>
        <translation>控制周期</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="131"/>
        <source>Alias</source>
        <translation>别名</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="135"/>
        <location filename="../controllerrobotpage.cpp" line="179"/>
        <location filename="../controllerrobotpage.cpp" line="258"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="144"/>
        <location filename="../controllerrobotpage.cpp" line="320"/>
        <location filename="../controllerrobotpage.cpp" line="386"/>
        <source>System Time</source>
        <translation>系统时间</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="153"/>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="154"/>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="155"/>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="156"/>
        <source>Hour</source>
        <translation>时</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="157"/>
        <source>Minute</source>
        <translation>分</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="158"/>
        <source>Second</source>
        <translation>秒</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="178"/>
        <source>Change to local time</source>
        <translation>同步为本机时间</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="180"/>
        <source>Setting system time...</source>
        <translation>正在设置系统时间...</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="192"/>
        <source>Multi-loop encoder</source>
        <translation>多圈编码器</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="194"/>
        <source>Clear Alarm</source>
        <translation>清除报警</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="203"/>
        <source>IP Properties</source>
        <translation>IP 属性</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="210"/>
        <source>Configure</source>
        <translation>配置</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="212"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="224"/>
        <source>Ip</source>
        <translation>IP</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="225"/>
        <source>Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="226"/>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="227"/>
        <source>DNS Server</source>
        <translation>DNS 服务器</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="252"/>
        <source>Log Save Levels</source>
        <translation>日志保存级别</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="260"/>
        <source>Levels</source>
        <translation>级别</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="352"/>
        <source>Make sure the configuration information is saved, Are you sure to reboot the controller now?</source>
        <translation>请确认配置信息已保存。确定现在重启控制器吗？</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="374"/>
        <location filename="../controllerrobotpage.cpp" line="377"/>
        <source>Set alias %1!</source>
        <translation>设置别名%1！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="374"/>
        <location filename="../controllerrobotpage.cpp" line="413"/>
        <source>succeed</source>
        <translation>成功</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="377"/>
        <location filename="../controllerrobotpage.cpp" line="416"/>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="413"/>
        <location filename="../controllerrobotpage.cpp" line="416"/>
        <source>Setting system time %1!</source>
        <translation>设置系统时间%1！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="433"/>
        <source>ip</source>
        <translation>IP</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="434"/>
        <source>mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="435"/>
        <source>gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="436"/>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="446"/>
        <source>pattern is invalid!</source>
        <translation>格式无效！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="475"/>
        <source>Config success, need to restart RC.</source>
        <translation>配置成功，需要重启控制器。</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="478"/>
        <source>Network configuration failed!</source>
        <translation>网络配置失败！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="513"/>
        <source>Log save levels was set successfully!</source>
        <translation>日志保存级别设置成功！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="516"/>
        <source>Log save levels was set failed!</source>
        <translation>日志保存级别设置失败！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="528"/>
        <source>Log save level return invalid string.</source>
        <translation>控制器返回的日志保存级别无效。</translation>
    </message>
    <message>
        <source>static</source>
        <translation>静态</translation>
    </message>
    <message>
        <source>dhcp</source>
        <translation>DHCP</translation>
    </message>
</context>
<context>
    <name>plova::EndTool</name>
    <message>
        <location filename="../endtool.cpp" line="50"/>
        <source>End Tool</source>
        <translation>末端工具</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="64"/>
        <location filename="../endtool.cpp" line="81"/>
        <source>Interface</source>
        <translation>接口</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="65"/>
        <source>The robot can control the end tool through digital IO signals or through RS485: with IO the tool is driven simply by the voltage of its signals, with RS485 by one of the protocols offered.</source>
        <translation>机器人可以通过数字 IO 信号或 RS485 控制末端工具：使用 IO 时仅以信号电压驱动工具，使用 RS485 时按所提供的协议之一驱动。</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="68"/>
        <location filename="../endtool.cpp" line="147"/>
        <source>Functional Testing</source>
        <translation>功能测试</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="69"/>
        <source>Testing the function of robot, including run-time quota of robot. Status will show the state of robot.</source>
        <translation>测试机器人的功能，包括机器人的运行时间配额。状态将显示机器人的状态。</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="92"/>
        <source>RS485</source>
        <translation>RS485</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="95"/>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="98"/>
        <source>Manufactor</source>
        <translation>厂商</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="100"/>
        <location filename="../endtool.cpp" line="139"/>
        <source>Trip</source>
        <translation>行程</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="103"/>
        <source>Range of open force is [20-100],range of close force is 20-100]</source>
        <translation>张开力范围为 [20-100]，闭合力范围为 [20-100]</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="109"/>
        <source>trip 1</source>
        <translation>行程 1</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="110"/>
        <source>trip 2</source>
        <translation>行程 2</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="111"/>
        <source>Max position</source>
        <translation>最大位置</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="111"/>
        <source>Min position</source>
        <translation>最小位置</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="112"/>
        <source>Open force</source>
        <translation>张开力</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="112"/>
        <source>Close force</source>
        <translation>闭合力</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="149"/>
        <source>Open</source>
        <translation>张开</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="153"/>
        <source>Close</source>
        <translation>闭合</translation>
    </message>
    <message>
        <location filename="../endtool.cpp" line="211"/>
        <source>Min trip position cannot greater than max trip position!</source>
        <translation>行程最小位置不能大于最大位置！</translation>
    </message>
</context>
<context>
    <name>plova::IdentifyRobotPage</name>
    <message>
        <location filename="../identifyrobotpage.cpp" line="56"/>
        <source>Dynamic Idenfication</source>
        <translation>动力学辨识</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="76"/>
        <source>Attention</source>
        <translation>注意</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="77"/>
        <source>The functions are only open to the experienced robot users!</source>
        <translation>此功能仅对有经验的机器人用户开放！</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="78"/>
        <source>Operation steps</source>
        <translation>操作步骤</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="78"/>
        <source>Step1:</source>
        <translation>步骤1：</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="78"/>
        <source>Turn tu automatic mode and motor on.</source>
        <translation>切换到自动模式并给电机上电。</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="79"/>
        <source>Step2:</source>
        <translation>步骤2：</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="79"/>
        <source>Test to make sure the robot run in the safe distance.</source>
        <translation>测试运行，确保机器人在安全距离内运动。</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="80"/>
        <source>Step3:</source>
        <translation>步骤3：</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="80"/>
        <source>Select preheating time.</source>
        <translation>选择预热时间。</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="81"/>
        <source>Step4:</source>
        <translation>步骤4：</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="81"/>
        <source>Run identification program.</source>
        <translation>运行辨识程序。</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="91"/>
        <location filename="../identifyrobotpage.cpp" line="316"/>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="93"/>
        <source>Please clear the obstacles around the robot and make sure the robot has made robot calibarion correctly</source>
        <translation>请清除机器人周围的障碍物，并确认机器人已正确完成标定</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="97"/>
        <location filename="../identifyrobotpage.cpp" line="214"/>
        <source>Start Testing</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="100"/>
        <source>Dynamic identification is now running for test...</source>
        <translation>动力学辨识正在测试运行……</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="117"/>
        <source>Preheat time</source>
        <translation>预热时间</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="118"/>
        <source>Please select the preheating time(hour)</source>
        <translation>请选择预热时间（小时）</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="133"/>
        <source>Run Dynamic Identification</source>
        <translation>运行动力学辨识</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="135"/>
        <location filename="../identifyrobotpage.cpp" line="222"/>
        <source>Start Running</source>
        <translation>开始运行</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="137"/>
        <location filename="../identifyrobotpage.cpp" line="199"/>
        <location filename="../identifyrobotpage.cpp" line="293"/>
        <location filename="../identifyrobotpage.cpp" line="304"/>
        <source>Dynamic identification is now running...</source>
        <translation>动力学辨识正在运行……</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="185"/>
        <location filename="../identifyrobotpage.cpp" line="214"/>
        <location filename="../identifyrobotpage.cpp" line="238"/>
        <source>Stop Testing</source>
        <translation>停止测试</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="196"/>
        <location filename="../identifyrobotpage.cpp" line="335"/>
        <source>Count down: %1:%2</source>
        <translation>倒计时：%1:%2</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="198"/>
        <location filename="../identifyrobotpage.cpp" line="292"/>
        <source>Dynamic identification is now preheating...</source>
        <translation>动力学辨识正在预热……</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="200"/>
        <location filename="../identifyrobotpage.cpp" line="222"/>
        <location filename="../identifyrobotpage.cpp" line="253"/>
        <source>Stop running</source>
        <translation>停止运行</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="263"/>
        <source>Please meet the requirements!</source>
        <translation>请满足运行条件！</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="315"/>
        <source>%1 failed, please try again!</source>
        <translation>%1失败，请重试！</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="316"/>
        <source>Identify</source>
        <translation>辨识</translation>
    </message>
    <message>
        <location filename="../identifyrobotpage.cpp" line="325"/>
        <source>Identify success,need to restart to take effect,are you sure to reboot the controller now?</source>
        <translation>辨识成功，需要重启才能生效，确定现在重启控制器吗？</translation>
    </message>
</context>
<context>
    <name>plova::JwdRobotPage</name>
    <message>
        <location filename="../jwdrobotpage.cpp" line="38"/>
        <source>JWD Settings</source>
        <translation>JWD 设置</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="47"/>
        <source>JWD Instruction</source>
        <translation>JWD 说明</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="49"/>
        <source>JWD is an external control interface. After the enable switch is turned on, the robot will be able to be controlled by an external controller.</source>
        <translation>JWD 是外部控制接口。开启使能开关后，机器人即可由外部控制器控制。</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="51"/>
        <source>Before open enable switch, the communication must set with the user&apos;s PC IP address and port 1337, the packet loss threshold is a percentage, which represents the percentage of data loss during the movement</source>
        <translation>开启使能开关前，必须设置通讯参数：用户 PC 的 IP 地址和端口 1337；丢包阈值为百分比，表示运动过程中数据丢失的比例</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="54"/>
        <source>After the communication setting is completed, turn on the enable switch, switch to automatic mode, power on, and then you can control the robot through JWD;</source>
        <translation>通讯设置完成后，开启使能开关，切换到自动模式并上电，即可通过 JWD 控制机器人；</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="57"/>
        <source>When the enable switch is on, it is forbidden to control the robot via HMI any more, such as JOG, drag, etc.; if it is necessary to adjust the robot status, turn off the JWD enable to operate;</source>
        <translation>使能开关开启时，禁止再通过示教器控制机器人，例如点动、拖动等；如需调整机器人状态，请先关闭 JWD 使能再操作；</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="60"/>
        <source>When controlling the robot through JWD, hold the emergency stop switch, and press the emergency stop switch if necessary. Pay attention to safety!</source>
        <translation>通过 JWD 控制机器人时，请手持急停开关，必要时按下急停开关。注意安全！</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="68"/>
        <source>Enable</source>
        <translation>使能</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="71"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="76"/>
        <source>Communication Settings</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="88"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="89"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location filename="../jwdrobotpage.cpp" line="90"/>
        <source>Package loss threshold</source>
        <translation>丢包阈值</translation>
    </message>
</context>
<context>
    <name>plova::ModbusRobotPage</name>
    <message>
        <location filename="../modbusrobotpage.cpp" line="35"/>
        <source>Modbus</source>
        <translation>Modbus 通讯</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="45"/>
        <source>Enable</source>
        <translation>使能</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="48"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="53"/>
        <source>connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="61"/>
        <source>Modbus Configuration</source>
        <translation>Modbus 配置</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="74"/>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="78"/>
        <source>Master</source>
        <translation>主站</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="78"/>
        <source>Slave</source>
        <translation>从站</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="79"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="82"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="92"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="93"/>
        <source>Slave ID</source>
        <translation>从站 ID</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="94"/>
        <source>Coil Status(1~64)</source>
        <translation>线圈状态(1~64)</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="95"/>
        <source>Input State(1~64)</source>
        <translation>输入状态(1~64)</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="96"/>
        <source>Keep Register(1~8)</source>
        <translation>保持寄存器(1~8)</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="97"/>
        <source>Input Register(1~8)</source>
        <translation>输入寄存器(1~8)</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="167"/>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <location filename="../modbusrobotpage.cpp" line="167"/>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
</context>
<context>
    <name>plova::Robot</name>
    <message>
        <location filename="../robot.cpp" line="35"/>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <location filename="../robot.cpp" line="36"/>
        <source>Safety</source>
        <translation>安全</translation>
    </message>
    <message>
        <location filename="../robot.cpp" line="37"/>
        <source>Communication</source>
        <translation>通讯</translation>
    </message>
    <message>
        <location filename="../robot.cpp" line="72"/>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
</context>
<context>
    <name>plova::SocketRobotPage</name>
    <message>
        <location filename="../socketrobotpage.cpp" line="39"/>
        <source>Motor on</source>
        <translation>电机上电</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="40"/>
        <source>Motor off</source>
        <translation>电机下电</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="41"/>
        <source>PPToMain</source>
        <translation>程序指针移至 main</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="42"/>
        <source>Start program</source>
        <translation>启动程序</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="43"/>
        <source>Stop program</source>
        <translation>停止程序</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="45"/>
        <source>Motor state</source>
        <translation>电机状态</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="46"/>
        <source>Program state</source>
        <translation>程序状态</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="47"/>
        <source>Operating mode</source>
        <translation>操作模式</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="48"/>
        <source>Cartesian pos</source>
        <translation>笛卡尔位置</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="49"/>
        <source>Joint pos</source>
        <translation>关节位置</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="50"/>
        <source>Joint vel</source>
        <translation>关节速度</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="66"/>
        <location filename="../socketrobotpage.cpp" line="75"/>
        <source>Socket</source>
        <translation>套接字</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="76"/>
        <source>The upper system (PLC, MES, etc) can send control command to the robot or obtain various states of the robot through this interface.</source>
        <translation>上位系统（PLC、MES 等）可以通过此接口向机器人发送控制命令或获取机器人的各种状态。</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="79"/>
        <source>Control Command </source>
        <translation>控制命令 </translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="89"/>
        <source>Monitor Command</source>
        <translation>监控命令</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="95"/>
        <source>Enable</source>
        <translation>使能</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="98"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="102"/>
        <location filename="../socketrobotpage.cpp" line="193"/>
        <location filename="../socketrobotpage.cpp" line="213"/>
        <location filename="../socketrobotpage.cpp" line="227"/>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="110"/>
        <source>Socket Configuration</source>
        <translation>套接字配置</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="116"/>
        <source>Client</source>
        <translation>客户端</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="116"/>
        <source>Server</source>
        <translation>服务端</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="129"/>
        <location filename="../socketrobotpage.cpp" line="132"/>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="129"/>
        <location filename="../socketrobotpage.cpp" line="132"/>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="133"/>
        <source>Auto Connect</source>
        <translation>自动连接</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="141"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="142"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="143"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="144"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="145"/>
        <source>Suffix</source>
        <translation>后缀</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="146"/>
        <source>Reconnect</source>
        <translation>重连</translation>
    </message>
    <message>
        <location filename="../socketrobotpage.cpp" line="192"/>
        <location filename="../socketrobotpage.cpp" line="227"/>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
</context>
<context>
    <name>plova::SystemIoRobotPage</name>
    <message>
        <location filename="../systemiorobotpage.cpp" line="33"/>
        <source>Motor On</source>
        <translation>电机上电</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="34"/>
        <source>Motor Off</source>
        <translation>电机下电</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="35"/>
        <source>Program Start</source>
        <translation>程序启动</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="36"/>
        <source>Program Pause</source>
        <translation>程序暂停</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="37"/>
        <source>Emergency Reset</source>
        <translation>急停复位</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="38"/>
        <source>PP To Main</source>
        <translation>程序指针移至 main</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="39"/>
        <source>Enter Collaboration</source>
        <translation>进入协作</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="43"/>
        <source>Motor State</source>
        <translation>电机状态</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="44"/>
        <source>Running State</source>
        <translation>运行状态</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="45"/>
        <source>Operate Mode</source>
        <translation>操作模式</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="46"/>
        <source>EStop State</source>
        <translation>急停状态</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="47"/>
        <source>Collision Detection</source>
        <translation>碰撞检测</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="48"/>
        <source>Collaboration State</source>
        <translation>协作状态</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="54"/>
        <source>System IO</source>
        <translation>系统 IO</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="75"/>
        <location filename="../systemiorobotpage.cpp" line="119"/>
        <source>No Signal</source>
        <translation>无信号</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="90"/>
        <source>System Input</source>
        <translation>系统输入</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="92"/>
        <source>Only take effects by auto mode</source>
        <translation>仅在自动模式下生效</translation>
    </message>
    <message>
        <location filename="../systemiorobotpage.cpp" line="96"/>
        <source>System Output</source>
        <translation>系统输出</translation>
    </message>
</context>
<context>
    <name>plova::UserGroup</name>
    <message>
        <location filename="../usergroup.cpp" line="49"/>
        <source>User Group</source>
        <translation>用户组</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="65"/>
        <source>User Level</source>
        <translation>用户等级</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="72"/>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="75"/>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="80"/>
        <source>Modify Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="85"/>
        <source>No user</source>
        <translation>无用户</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="87"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="89"/>
        <source>Selected User</source>
        <translation>所选用户</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="91"/>
        <source>Old Password</source>
        <translation>旧密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="93"/>
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="95"/>
        <source>Confirm New Password</source>
        <translation>确认新密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="107"/>
        <source>User Group Rights</source>
        <translation>用户组权限</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="107"/>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="107"/>
        <source>Run program</source>
        <translation>运行程序</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="107"/>
        <source>Bug report</source>
        <translation>问题反馈</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="108"/>
        <source>Admin</source>
        <translation>管理员</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="108"/>
        <source>Edit program</source>
        <translation>编辑程序</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="108"/>
        <source>Change robot settings</source>
        <translation>修改机器人设置</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="108"/>
        <source>God</source>
        <translation>超级用户</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="109"/>
        <source>All permissions to control the robot</source>
        <translation>拥有控制机器人的全部权限</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="192"/>
        <location filename="../usergroup.cpp" line="272"/>
        <source>Please select a user.</source>
        <translation>请选择用户。</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="214"/>
        <source>Login failed.</source>
        <translation>登录失败。</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="221"/>
        <source>User level changed to %1</source>
        <translation>用户已切换为 %1</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="276"/>
        <source>Please input the password.</source>
        <translation>请输入密码。</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="280"/>
        <source>Password does not match.</source>
        <translation>两次输入的密码不一致。</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="296"/>
        <source>Password of %1 changed successfully!</source>
        <translation>%1 的密码修改成功！</translation>
    </message>
</context>
</TS>
