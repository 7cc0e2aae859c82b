<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::AboutHelpPage</name>
    <message>
        <location filename="../abouthelppage.cpp" line="16"/>
        <source>About Velkan</source>
        <translation>关于 Velkan</translation>
    </message>
    <message>
        <location filename="../abouthelppage.cpp" line="26"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location filename="../abouthelppage.cpp" line="28"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../abouthelppage.cpp" line="36"/>
        <source>Company Information</source>
        <translation>公司信息</translation>
    </message>
    <message>
        <location filename="../abouthelppage.cpp" line="39"/>
        <source>&lt;p&gt;&lt;b&gt;Robots that work beside people.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;We design and build collaborative robot arms, their controllers and the software to teach, run and watch them, for workshops, laboratories and classrooms.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;与人并肩工作的机器人。&lt;/b&gt;&lt;/p&gt;&lt;p&gt;我们设计并制造协作机器人手臂、其控制器以及用于示教、运行和监视机器人的软件，服务于车间、实验室和课堂。&lt;/p&gt;</translation>
    </message>
    <message>
        <location filename="../abouthelppage.cpp" line="52"/>
        <source>Version Introduction</source>
        <translation>版本介绍</translation>
    </message>
    <message>
        <location filename="../abouthelppage.cpp" line="53"/>
        <source>Robot teaching, motion simulation, monitoring, engineering management, and human-computer interaction functions of robot control related operations.</source>
        <translation>机器人控制相关操作的机器人示教、运动仿真、监控、工程管理及人机交互功能。</translation>
    </message>
    <message>
        <location filename="../abouthelppage.cpp" line="64"/>
        <source>Copyright © the makers of this station.
All rights reserved.
Copying or distributing it without permission is prohibited.</source>
        <translation>版权所有 © 本示教器的制造者。
保留所有权利。
未经许可，禁止复制或分发。</translation>
    </message>
</context>
<context>
    <name>plova::Demo</name>
    <message>
        <location filename="../demo.cpp" line="33"/>
        <source>Multiple Solution Demo</source>
        <translation>多解演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="34"/>
        <source>Obstacle Avoidance 1</source>
        <translation>避障演示 1</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="35"/>
        <source>Obstacle Avoidance 2</source>
        <translation>避障演示 2</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="36"/>
        <source>Ordinary Redundant Motion</source>
        <translation>普通冗余运动</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="37"/>
        <source>Collision Detection Demo</source>
        <translation>碰撞检测演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="38"/>
        <source>High Impedance</source>
        <translation>高阻抗</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="39"/>
        <source>Low Impedance</source>
        <translation>低阻抗</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="58"/>
        <source>Demo</source>
        <translation>演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="172"/>
        <source>&lt;h1&gt;Plova Functional Demonstration&lt;/h1&gt;</source>
        <translation>&lt;h1&gt;Plova 功能演示&lt;/h1&gt;</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="173"/>
        <location filename="../demo.cpp" line="352"/>
        <source>Run Demo</source>
        <translation>运行演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="174"/>
        <source>Stop Demo</source>
        <translation>停止演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="175"/>
        <location filename="../demo.cpp" line="432"/>
        <source>Loop</source>
        <translation>循环</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="176"/>
        <source>&lt;h3&gt;Introduction&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;简介&lt;/h3&gt;</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="177"/>
        <source>Invalid</source>
        <translation>无效</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="178"/>
        <source>&lt;h3&gt;Features Illustration&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;功能图示&lt;/h3&gt;</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="299"/>
        <location filename="../demo.cpp" line="421"/>
        <source>Please stop current demo before changing</source>
        <translation>请先停止当前演示再更换</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="325"/>
        <source>No introduction</source>
        <translation>暂无简介</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="348"/>
        <source>Pause Demo</source>
        <translation>暂停演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="351"/>
        <source>Continue Demo</source>
        <translation>继续演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="375"/>
        <source>Start failed, please turn on the soft limit!</source>
        <translation>启动失败，请开启软限位！</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="432"/>
        <source>One time</source>
        <translation>单次</translation>
    </message>
</context>
<context>
    <name>plova::Help</name>
    <message>
        <location filename="../help.cpp" line="15"/>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>plova::HmiLogPage</name>
    <message>
        <location filename="../hmilogpage.cpp" line="36"/>
        <source>HMI Log</source>
        <translation>示教器日志</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="41"/>
        <source>Current Rc</source>
        <translation>当前控制器</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="37"/>
        <location filename="../hmilogpage.cpp" line="151"/>
        <location filename="../hmilogpage.cpp" line="154"/>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="37"/>
        <location filename="../hmilogpage.cpp" line="151"/>
        <location filename="../hmilogpage.cpp" line="154"/>
        <source>Date/Time</source>
        <translation>日期/时间</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="37"/>
        <source>return</source>
        <translation>返回</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="154"/>
        <source>Rc</source>
        <translation>控制器</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="185"/>
        <source>reason: %1; repair_method: %2;</source>
        <translation>原因：%1；处理方法：%2；</translation>
    </message>
</context>
<context>
    <name>plova::ImpedanceDemo</name>
    <message>
        <location filename="../impedancedemo.cpp" line="59"/>
        <source>This is the demo of impedance.</source>
        <translation>这是阻抗演示。</translation>
    </message>
    <message>
        <location filename="../impedancedemo.cpp" line="60"/>
        <source>Flange end force(N)</source>
        <translation>法兰末端力(N)</translation>
    </message>
    <message>
        <location filename="../impedancedemo.cpp" line="61"/>
        <source>Flange end torque(Nm)</source>
        <translation>法兰末端力矩(Nm)</translation>
    </message>
    <message>
        <location filename="../impedancedemo.cpp" line="196"/>
        <source>Low impedance demo, please push the end of the robot by hand. Low impedance stiffness control is suitable for grinding, polishing and deburring processes with less grinding force, and for non-assembly degrees of freedom in assembly process.</source>
        <translation>低阻抗演示，请用手推动机器人末端。低阻抗刚度控制适用于磨削力较小的打磨、抛光和去毛刺工艺，以及装配工艺中的非装配自由度。</translation>
    </message>
    <message>
        <location filename="../impedancedemo.cpp" line="201"/>
        <source>High impedance demo, please push the end of the robot by hand. High impedance stiffness control is suitable for grinding, polishing and deburring processes with high grinding force, and for assembly freedom in assembly process.</source>
        <translation>高阻抗演示，请用手推动机器人末端。高阻抗刚度控制适用于磨削力较大的打磨、抛光和去毛刺工艺，以及装配工艺中的装配自由度。</translation>
    </message>
    <message>
        <location filename="../impedancedemo.cpp" line="206"/>
        <source>Search movement demo, applicable to search for installation location in force-controlled assembly process. Plova has a extraordinarily higher dynamic force control performance than traditional industrial robots. The rapidly response for process condition changes provides more efficient and excellent process effects.</source>
        <translation>搜索运动演示，适用于力控装配工艺中搜索安装位置。Plova 的动态力控性能远高于传统工业机器人，对工艺条件变化的快速响应带来更高效、更出色的工艺效果。</translation>
    </message>
</context>
<context>
    <name>plova::InstructionHelpPage</name>
    <message>
        <location filename="../instructionhelppage.cpp" line="14"/>
        <source>Robot Instruction</source>
        <translation>机器人说明</translation>
    </message>
    <message>
        <source>The robot arm</source>
        <translation>机器人手臂</translation>
    </message>
    <message>
        <source>Seven axes, made to work beside people</source>
        <translation>七个轴，为与人并肩工作而生</translation>
    </message>
    <message>
        <source>Seven joints</source>
        <translation>七个关节</translation>
    </message>
    <message>
        <source>Reaches around obstacles in many poses.</source>
        <translation>以多种姿态绕开障碍物。</translation>
    </message>
    <message>
        <source>Collision detection</source>
        <translation>碰撞检测</translation>
    </message>
    <message>
        <source>Stops when it meets a person or an obstacle.</source>
        <translation>碰到人或障碍物时停下。</translation>
    </message>
    <message>
        <source>Hand guiding</source>
        <translation>手动拖动</translation>
    </message>
    <message>
        <source>Drag the arm to teach a point.</source>
        <translation>拖动手臂即可示教点位。</translation>
    </message>
    <message>
        <source>Safety functions</source>
        <translation>安全功能</translation>
    </message>
    <message>
        <source>Soft limits, virtual walls, safe areas, monitoring.</source>
        <translation>软限位、虚拟墙、安全区域与安全监控。</translation>
    </message>
    <message>
        <source>The station</source>
        <translation>示教器</translation>
    </message>
    <message>
        <source>Teach, run and watch the robot</source>
        <translation>示教、运行和监视机器人</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Find the controller and connect in one step.</source>
        <translation>一步找到并连接控制器。</translation>
    </message>
    <message>
        <source>Jog and drag</source>
        <translation>点动与拖动</translation>
    </message>
    <message>
        <source>Move the arm joint by joint or in space.</source>
        <translation>逐个关节或在空间中移动手臂。</translation>
    </message>
    <message>
        <source>Programs</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Write programs, build them, run them step by step.</source>
        <translation>编写、构建程序并单步运行。</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Keep the workspace in step with the controller.</source>
        <translation>使工作区与控制器保持同步。</translation>
    </message>
    <message>
        <source>Keeping it running</source>
        <translation>保持运行</translation>
    </message>
    <message>
        <source>Logs, settings and upgrades</source>
        <translation>日志、设置与升级</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>The station log, the controller&apos;s alarms and their statistics.</source>
        <translation>示教器日志、控制器报警及其统计。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Robot, tools, work objects and safety.</source>
        <translation>机器人、工具、工件与安全。</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Upload packages, back up and restore the controller.</source>
        <translation>上传升级包，备份和恢复控制器。</translation>
    </message>
    <message>
        <source>3-D view</source>
        <translation>三维视图</translation>
    </message>
    <message>
        <source>Watch the arm move in its cell.</source>
        <translation>观看手臂在工作单元中运动。</translation>
    </message>
    <message>
        <source>Seven-axis collaborative robot</source>
        <translation>七轴协作机器人</translation>
    </message>
</context>
<context>
    <name>plova::InternalLogPage</name>
    <message>
        <location filename="../internallogpage.cpp" line="33"/>
        <source>Internal Log</source>
        <translation>内部日志</translation>
    </message>
    <message>
        <location filename="../internallogpage.cpp" line="46"/>
        <source>Log Files</source>
        <translation>日志文件</translation>
    </message>
    <message>
        <location filename="../internallogpage.cpp" line="52"/>
        <source>Sync</source>
        <translation>同步</translation>
    </message>
    <message>
        <location filename="../internallogpage.cpp" line="120"/>
        <source>... the first %1 KB of this file are not shown ...</source>
        <translation>……此文件开头的 %1 KB 未显示……</translation>
    </message>
</context>
<context>
    <name>plova::Log</name>
    <message>
        <location filename="../log.cpp" line="44"/>
        <source>Diagnosis</source>
        <translation>诊断</translation>
    </message>
    <message>
        <location filename="../log.cpp" line="100"/>
        <source>Connection with RC established</source>
        <translation>已与控制器建立连接</translation>
    </message>
    <message>
        <location filename="../log.cpp" line="104"/>
        <source>Disconnected with RC</source>
        <translation>已与控制器断开连接</translation>
    </message>
</context>
<context>
    <name>plova::LogListPage</name>
    <message>
        <location filename="../loglistpage.cpp" line="50"/>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="51"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="52"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="54"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="75"/>
        <source>PrePage</source>
        <translation>上一页</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="89"/>
        <source>NextPage</source>
        <translation>下一页</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="97"/>
        <source>Details</source>
        <translation>详情</translation>
    </message>
</context>
<context>
    <name>plova::RCLogPage</name>
    <message>
        <location filename="../rclogpage.cpp" line="30"/>
        <source>Controller Log</source>
        <translation>控制器日志</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="31"/>
        <source>Id</source>
        <translation>编号</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="31"/>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="31"/>
        <source>Date/Time</source>
        <translation>日期/时间</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="31"/>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="32"/>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="104"/>
        <source>content: %1;
 reason: %2;
 repair: %3;
</source>
        <translation>内容：%1；
 原因：%2；
 处理：%3；
</translation>
    </message>
</context>
<context>
    <name>plova::StatisticsLogPage</name>
    <message>
        <location filename="../statisticslogpage.cpp" line="88"/>
        <source>Statistical Analysis</source>
        <translation>统计分析</translation>
    </message>
    <message>
        <location filename="../statisticslogpage.cpp" line="118"/>
        <source>HMI</source>
        <translation>示教器</translation>
    </message>
    <message>
        <location filename="../statisticslogpage.cpp" line="122"/>
        <source>RC</source>
        <translation>控制器</translation>
    </message>
    <message>
        <location filename="../statisticslogpage.cpp" line="194"/>
        <source>Info %1</source>
        <translation>信息 %1</translation>
    </message>
    <message>
        <location filename="../statisticslogpage.cpp" line="194"/>
        <source>Warning %1</source>
        <translation>警告 %1</translation>
    </message>
    <message>
        <location filename="../statisticslogpage.cpp" line="194"/>
        <source>Error %1</source>
        <translation>错误 %1</translation>
    </message>
    <message>
        <location filename="../statisticslogpage.cpp" line="296"/>
        <source>&lt;h3&gt;Station running for %1%2:%3 (hours:minutes)&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;示教器已运行 %1%2:%3（时:分）&lt;/h3&gt;</translation>
    </message>
    <message>
        <location filename="../statisticslogpage.cpp" line="297"/>
        <source>%1d </source>
        <translation>%1天 </translation>
    </message>
    <message>
        <source>Log TimeLine</source>
        <translation>日志时间线</translation>
    </message>
    <message>
        <source>RC Error Ranking</source>
        <translation>控制器错误排行</translation>
    </message>
</context>
<context>
    <name>plova::TimelineLogPage</name>
    <message>
        <location filename="../timelinelogpage.cpp" line="34"/>
        <source>Log Timeline</source>
        <translation>日志时间轴</translation>
    </message>
    <message>
        <location filename="../timelinelogpage.cpp" line="42"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location filename="../timelinelogpage.cpp" line="48"/>
        <source>before</source>
        <translation>向前</translation>
    </message>
    <message>
        <location filename="../timelinelogpage.cpp" line="53"/>
        <source>hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <location filename="../timelinelogpage.cpp" line="56"/>
        <source>query</source>
        <translation>查询</translation>
    </message>
    <message>
        <location filename="../timelinelogpage.cpp" line="172"/>
        <source>Only the newest %1 station log entries of this time are shown.</source>
        <translation>该时段仅显示最新的 %1 条示教器日志。</translation>
    </message>
    <message>
        <location filename="../timelinelogpage.cpp" line="175"/>
        <source>Only the newest %1 controller alarms of this time are shown.</source>
        <translation>该时段仅显示最新的 %1 条控制器报警。</translation>
    </message>
</context>
<context>
    <name>plova::UpgradeHelpPage</name>
    <message>
        <location filename="../upgradehelppage.cpp" line="83"/>
        <source>Software Upgrade</source>
        <translation>软件升级</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="114"/>
        <source>Export exec time out!</source>
        <translation>导出执行超时！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="116"/>
        <source>Backup Factory Settings exec time out!</source>
        <translation>备份出厂设置执行超时！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="118"/>
        <source>Restore Factory Settings exec time out!</source>
        <translation>恢复出厂设置执行超时！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="139"/>
        <location filename="../upgradehelppage.cpp" line="153"/>
        <source>Controller Upgrade</source>
        <translation>控制器升级</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="140"/>
        <source>The version of controller needs to match the HMI version to avoid compatibility problems.</source>
        <translation>控制器版本需与示教器版本匹配，以免出现兼容性问题。</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="142"/>
        <location filename="../upgradehelppage.cpp" line="187"/>
        <source>Controller Backup</source>
        <translation>控制器备份</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="143"/>
        <source>The controller packs all the needed files and upload to local folder.</source>
        <translation>控制器将所需文件全部打包，并上传到本地文件夹。</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="149"/>
        <source>Interactive Data</source>
        <translation>交互数据</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="149"/>
        <source>Robot Configuration</source>
        <translation>机器人配置</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="150"/>
        <source>Controller Log</source>
        <translation>控制器日志</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="150"/>
        <source>Project Data</source>
        <translation>项目数据</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="156"/>
        <source>Select package</source>
        <translation>选择升级包</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="160"/>
        <location filename="../upgradehelppage.cpp" line="202"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="172"/>
        <source>Controller will upgrade and restart immediately after recieving package.</source>
        <translation>控制器收到升级包后将立即升级并重启。</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="177"/>
        <location filename="../upgradehelppage.cpp" line="499"/>
        <location filename="../upgradehelppage.cpp" line="550"/>
        <location filename="../upgradehelppage.cpp" line="591"/>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="178"/>
        <location filename="../upgradehelppage.cpp" line="490"/>
        <source>Sent sucessfully!</source>
        <translation>发送成功！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="189"/>
        <source>Backup Options</source>
        <translation>备份选项</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="198"/>
        <source>Select folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="207"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="208"/>
        <source>Saved successfully!</source>
        <translation>保存成功！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="217"/>
        <location filename="../upgradehelppage.cpp" line="221"/>
        <source>Restore Factory Settings</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="219"/>
        <source>Backup Factory Settings</source>
        <translation>备份出厂设置</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="223"/>
        <source>Reboot Robot</source>
        <translation>重启机器人</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="224"/>
        <source>Erase Configuration</source>
        <translation>擦除配置</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="228"/>
        <source>The upgrade program backs up the current state of the controller is factory set for subsequent restoration.</source>
        <translation>升级程序将控制器的当前状态备份为出厂设置，供以后恢复。</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="236"/>
        <source>The upgrade program restores the controller to the factory settings and resets the executable program, configuration file, project and interactive data.Log will be reserved.</source>
        <translation>升级程序将控制器恢复为出厂设置，并重置可执行程序、配置文件、项目和交互数据。日志将被保留。</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="246"/>
        <source>Restart the robot IPC. It is generally used when the factory settings are restored / the controller cannot be started.</source>
        <translation>重启机器人工控机。一般在恢复出厂设置后或控制器无法启动时使用。</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="255"/>
        <source>One click erase robot configuration (. rc_cfg), interactive data configuration (interactive_data), but keep user logs.</source>
        <translation>一键擦除机器人配置（.rc_cfg）和交互数据配置（interactive_data），但保留用户日志。</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="354"/>
        <source>Open upgrade package</source>
        <translation>打开升级包</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="356"/>
        <source>Package (*.zip *.zkt)</source>
        <translation>升级包 (*.zip *.zkt)</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="368"/>
        <location filename="../upgradehelppage.cpp" line="423"/>
        <source>file %1 can not open!</source>
        <translation>无法打开文件 %1！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="377"/>
        <source>analyse file %1 failed!</source>
        <translation>解析文件 %1 失败！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="393"/>
        <source>Open Path</source>
        <translation>打开路径</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="441"/>
        <location filename="../upgradehelppage.cpp" line="452"/>
        <source>Recombine file %1 failed!</source>
        <translation>重组文件 %1 失败！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="447"/>
        <location filename="../upgradehelppage.cpp" line="465"/>
        <source>Uploading file size cannot exceed %1M!</source>
        <translation>上传文件大小不能超过 %1M！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="461"/>
        <source>No valid package found in path &quot;%1&quot;!</source>
        <translation>路径“%1”中没有找到有效的升级包！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="470"/>
        <source>Sending...</source>
        <translation>正在发送……</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="473"/>
        <location filename="../upgradehelppage.cpp" line="556"/>
        <source>File transfer failed!</source>
        <translation>文件传输失败！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="478"/>
        <source>Waiting for response...</source>
        <translation>正在等待响应……</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="500"/>
        <source>Upgrade process timeout!</source>
        <translation>升级过程超时！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="552"/>
        <source>File transfer succeeded!</source>
        <translation>文件传输成功！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="564"/>
        <source>Backup factory settings success!</source>
        <translation>备份出厂设置成功！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="566"/>
        <source>Backup factory settings failed!</source>
        <translation>备份出厂设置失败！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="572"/>
        <source>Recover factory settings success!</source>
        <translation>恢复出厂设置成功！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="574"/>
        <source>Recover factory settings failed!</source>
        <translation>恢复出厂设置失败！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="583"/>
        <source>Erase configuration success!</source>
        <translation>擦除配置成功！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="585"/>
        <source>Erase configuration failed!</source>
        <translation>擦除配置失败！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="593"/>
        <source>Upgrade successfully!</source>
        <translation>升级成功！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="594"/>
        <source>Are you sure to reboot the controller?</source>
        <translation>确定要重启控制器吗？</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="597"/>
        <source>Upgrade failed!</source>
        <translation>升级失败！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="621"/>
        <source>Export sucessfully to &quot;%1&quot;!</source>
        <translation>已成功导出到“%1”！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="629"/>
        <source>Backup data requires the robot to power down first!</source>
        <translation>备份数据前需先给机器人下电！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="636"/>
        <source>Export path is empty. Can not export file!</source>
        <translation>导出路径为空，无法导出文件！</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="643"/>
        <source>Exporting...</source>
        <translation>正在导出……</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="657"/>
        <source>Pay attention to save project data before restore.Do you want to restore factory settings actually?Controller will reboot after restore.</source>
        <translation>恢复前请注意保存项目数据。确定要恢复出厂设置吗？恢复后控制器将重启。</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="666"/>
        <source>Do you want to reboot actually?</source>
        <translation>确定要重启吗？</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="672"/>
        <source>Do you want to erase configuration actually?</source>
        <translation>确定要擦除配置吗？</translation>
    </message>
    <message>
        <location filename="../upgradehelppage.cpp" line="692"/>
        <location filename="../upgradehelppage.cpp" line="700"/>
        <source>Connection with upgrade server is not establised!</source>
        <translation>尚未与升级服务器建立连接！</translation>
    </message>
    <message>
        <source>The controller&apos;s export %1 is no archive: nothing was saved.</source>
        <translation>控制器导出的 %1 不是压缩包：未保存任何内容。</translation>
    </message>
    <message>
        <source>The export was not saved: %1 already exists.</source>
        <translation>导出未保存：%1 已存在。</translation>
    </message>
    <message>
        <source>The export could not be saved to %1.</source>
        <translation>导出无法保存到 %1。</translation>
    </message>
</context>
</TS>
